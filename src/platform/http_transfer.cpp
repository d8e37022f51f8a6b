/*
 * Runs one HttpRequest over its own libcurl multi handle. Send starts a transfer per leg, waits
 * for the final headers, follows redirects itself and leaves the last leg open for Read. Static
 * callbacks get `this` as their data pointer and record headers, body bytes, connection and
 * progress in the request's fields, while WaitFor polls in 20 ms slices and runs the
 * process-events hook between them. Body bytes collect in pending_ behind a read offset; at 64 KB
 * unread the write callback pauses the transfer, and Read resumes it once the reader drains below
 * that mark.
 */
#include "platform/http_transfer.h"

#include <string.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/gbk_bytes.h"
#include "platform/http_header_text.h"
#include "platform/process_events.h"

namespace platform {
namespace {

constexpr long kSliceMs = 20;  // longest stretch without the process-events hook
constexpr std::size_t kBodyBufferLimit = 64 * 1024;  // body bytes held before the transfer pauses

void InitCurlOnce() {
    static std::once_flag once;
    // curl_global_init must run once before other libcurl use and is not thread-safe; call_once
    // serializes it across threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// The object name is escaped once here; every Send starts again from first_target_, whatever
// earlier redirects did.
HttpRequest::HttpRequest(const HttpConnection& connection, std::string verb, std::string object,
                         long http_version)
    : session_(connection.session),
      first_target_{connection.host, connection.port, EscapeObjectName(object)},
      verb_(std::move(verb)),
      http_version_(http_version) {}

// Drives the transfer until `ready` holds, running the process-events hook between slices.
// False when the transfer ends without `ready`, on a send or receive time-out, or when the
// hook says the program is ending.
template <typename Ready>
bool HttpRequest::WaitFor(Ready ready) {
    // The clock restarts with each wait, so time the caller spends between reads does not count
    // toward a time-out.
    last_activity_ = Clock::now();
    for (;;) {
        int running = 0;
        if (curl_multi_perform(multi_, &running) != CURLM_OK) {
            // A failing perform counts as a finished transfer with an error, so Read reports
            // failure instead of waiting again.
            done_ = true;
            result_ = CURLE_FAILED_INIT;
        }
        CollectFinished();
        if (ready()) return true;
        if (done_ || InactivityExpired()) return false;
        // Sleeps at most kSliceMs, waking earlier on socket activity, before the hook runs.
        curl_multi_poll(multi_, nullptr, 0, kSliceMs, nullptr);
        if (!RunProcessEvents()) return false;  // the program is ending: give the wait up
    }
}

bool HttpRequest::SetTimeout(DWORD option, DWORD milliseconds) {
    // The connect limit is read when a transfer starts, the send and receive limits at each
    // inactivity check; an unknown option changes nothing.
    switch (option) {
        case INTERNET_OPTION_CONNECT_TIMEOUT:
            connect_timeout_ms_ = milliseconds;
            return true;
        case INTERNET_OPTION_SEND_TIMEOUT:
            send_timeout_ms_ = milliseconds;
            return true;
        case INTERNET_OPTION_RECEIVE_TIMEOUT:
            receive_timeout_ms_ = milliseconds;
            return true;
        default:
            return false;
    }
}

bool HttpRequest::Send(std::string headers, std::string body) {
    // A repeated Send first tears down any previous transfer and its buffered answer.
    EndTransfer();
    sent_ = false;
    headers_ = fixed_headers_ + std::move(headers);
    body_ = std::move(body);
    std::string verb = verb_;
    HttpTarget target = first_target_;
    // Each pass is one leg: with kMaxRedirects at 10, at most 11 legs run, and a redirect answer
    // on the last one is returned as final.
    for (int redirects = 0;; ++redirects) {
        if (!StartTransfer(target, verb) || !WaitFor([this] { return headers_complete_; })) {
            EndTransfer();
            return false;
        }
        // A redirect status without Location ends the loop, and so does a Location that is not
        // plain HTTP or does not parse; that answer becomes the final one.
        if (!IsRedirectStatus(status_) || location_.empty() || redirects == kMaxRedirects)
            break;
        std::optional<HttpTarget> next = RedirectTarget(target, location_);
        if (!next) break;
        if (RedirectGoesOnAsGet(status_, verb)) {
            verb = "GET";
            body_.clear();
            // The length and type lines of the dropped body go too, so the GET leg carries
            // neither.
            headers_ = WithoutHeaders(headers_, {"Content-Length", "Content-Type"});
        }
        target = *next;
        EndTransfer();
    }
    // The last leg's transfer stays open so Read can pull its body.
    sent_ = true;
    return true;
}

bool HttpRequest::Read(char* out, std::size_t wanted, std::size_t* got) {
    *got = 0;
    // failed_ stays set, so after a failure every later read returns false.
    if (!sent_ || failed_) return false;
    while (*got < wanted) {
        const std::size_t available = pending_.size() - pending_offset_;
        if (available > 0) {
            const std::size_t n = std::min(available, wanted - *got);
            memcpy(out + *got, pending_.data() + pending_offset_, n);
            *got += n;
            pending_offset_ += n;
            CompactPending();
            continue;
        }
        if (done_) break;
        // If the transfer was paused and the reader has drained the buffer below the limit, it
        // continues before the wait.
        ResumeIfPaused();
        if (!WaitFor([this] { return pending_.size() > pending_offset_ || paused_; })) {
            if (!done_) failed_ = true;  // a time-out
            break;
        }
    }
    // A finished transfer with an error and nothing left to hand out marks the request failed; a
    // clean end with nothing left gives 0 bytes and true.
    if (*got == 0 && done_ && result_ != CURLE_OK && pending_.size() == pending_offset_) {
        failed_ = true;
    }
    // Bytes already copied out are reported now; the failure shows on the next read.
    return *got > 0 || !failed_;
}

bool HttpRequest::StartTransfer(const HttpTarget& target, const std::string& verb) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    easy_ = curl_easy_init();
    // Handles already made here are freed by the EndTransfer that Send runs on failure.
    if (multi_ == nullptr || easy_ == nullptr) return false;
    ResetResponse();

    // libcurl sees only the origin; the object goes through CURLOPT_REQUEST_TARGET, so libcurl
    // neither parses nor normalizes it and the escaped bytes go out as they are.
    url_ = Origin(target.host, target.port) + "/";
    // With a proxy the request line carries the absolute address.
    request_target_ = session_.proxy.empty() ? target.object
                                             : Origin(target.host, target.port) + target.object;
    curl_easy_setopt(easy_, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy_, CURLOPT_REQUEST_TARGET, request_target_.c_str());
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http");
    curl_easy_setopt(easy_, CURLOPT_PROXY,
                     session_.proxy.c_str());  // "" also ignores the environment
    if (!session_.no_proxy.empty())
        curl_easy_setopt(easy_, CURLOPT_NOPROXY, session_.no_proxy.c_str());
    // Keeps libcurl from using signals for its time-outs, as required when several threads run
    // transfers.
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);  // followed here, see Send
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connect_timeout_ms_));
    curl_easy_setopt(easy_, CURLOPT_HTTP_VERSION, http_version_);
    if (!session_.agent.empty())
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, session_.agent.c_str());

    // Any verb but GET and HEAD states its body length, "Content-Length: 0" included: a
    // server may otherwise wait for a body until the connection closes.
    const bool states_length = !body_.empty() || (verb != "GET" && verb != "HEAD");
    if (states_length) {
        // DELETE without a body thus sends "Content-Length: 0"; libcurl does not copy POSTFIELDS,
        // so body_ must stay unchanged while the transfer runs.
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(body_.size()));
        curl_easy_setopt(easy_, CURLOPT_POSTFIELDS, body_.data());
        curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, verb.c_str());
    } else if (verb == "GET") {
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else {
        // Reached only for HEAD without a body; NOBODY makes libcurl send HEAD and expect no body.
        curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    }

    // Each caller line becomes one list entry, and no entry contains CR or LF.
    ForEachPiece(headers_, "\r\n", [this](std::string_view line) {
        header_list_ = curl_slist_append(header_list_, std::string(line).c_str());
    });
    // A header name with nothing after the colon tells libcurl to leave out its own line.
    if (!HasHeader(headers_, "Accept"))
        header_list_ = curl_slist_append(header_list_, "Accept:");
    // Empty "Accept:", "Content-Type:" and "Expect:" entries remove libcurl's own Accept line, its
    // form Content-Type for POSTFIELDS and its Expect: 100-continue, unless the caller gave that
    // line.
    if (states_length && !HasHeader(headers_, "Content-Type")) {
        header_list_ = curl_slist_append(header_list_, "Content-Type:");
    }
    header_list_ = curl_slist_append(header_list_, "Expect:");
    curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, header_list_);

    // Because the callbacks hold `this`, the request must stay in place while a transfer lives;
    // objects made with make_shared do not move.
    curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &HttpRequest::OnHeaderLine);
    curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &HttpRequest::OnBodyBytes);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(easy_, CURLOPT_PREREQFUNCTION, &HttpRequest::OnConnected);
    curl_easy_setopt(easy_, CURLOPT_PREREQDATA, this);
    curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &HttpRequest::OnProgress);
    curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    // Progress callbacks are off by default; OnProgress supplies the byte counts that the
    // time-outs use.
    curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);
    return curl_multi_add_handle(multi_, easy_) == CURLM_OK;
}

void HttpRequest::EndTransfer() {
    // The easy handle leaves the multi handle before either is cleaned up; the pointers are
    // cleared so a second call finds nothing to free.
    if (multi_ != nullptr && easy_ != nullptr) curl_multi_remove_handle(multi_, easy_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
    curl_slist_free_all(header_list_);
    easy_ = nullptr;
    multi_ = nullptr;
    header_list_ = nullptr;
    ResetResponse();
}

void HttpRequest::ResetResponse() {
    pending_.clear();
    pending_offset_ = 0;
    paused_ = false;
    raw_headers_.clear();
    location_.clear();
    status_ = 0;
    headers_complete_ = false;
    connected_ = false;
    done_ = false;
    failed_ = false;
    result_ = CURLE_OK;
    uploaded_ = 0;
    downloaded_ = 0;
}

void HttpRequest::CollectFinished() {
    int left = 0;
    // Drains every queued message; only CURLMSG_DONE carries the transfer's result.
    while (CURLMsg* message = curl_multi_info_read(multi_, &left)) {
        if (message->msg == CURLMSG_DONE) {
            done_ = true;
            result_ = message->data.result;
        }
    }
}

// The connect itself is bounded by libcurl's connect time-out; after it, the send time-out
// applies while the body goes out and the receive time-out while the answer is awaited.
bool HttpRequest::InactivityExpired() const {
    // Before the connection exists, only libcurl's connect time-out applies.
    if (!connected_) return false;
    // With a 1000-byte body and 400 bytes uploaded the send limit applies; once all 1000 are out,
    // the receive limit does.
    const bool sending = static_cast<curl_off_t>(body_.size()) > uploaded_;
    const DWORD limit = sending ? send_timeout_ms_ : receive_timeout_ms_;
    return limit != 0 && Clock::now() - last_activity_ > std::chrono::milliseconds(limit);
}

void HttpRequest::ResumeIfPaused() {
    // Resuming while 64 KB or more are still unread would only pause again at once.
    if (!paused_ || pending_.size() - pending_offset_ >= kBodyBufferLimit) return;
    paused_ = false;
    curl_easy_pause(easy_, CURLPAUSE_CONT);  // may hand over the held-back bytes at once
}

void HttpRequest::CompactPending() {
    // A fully consumed buffer is simply cleared; otherwise the consumed prefix is erased only once
    // it reaches 64 KB, so small reads do not shift the buffer every time.
    if (pending_offset_ == pending_.size()) {
        pending_.clear();
        pending_offset_ = 0;
    } else if (pending_offset_ >= kBodyBufferLimit) {
        pending_.erase(0, pending_offset_);
        pending_offset_ = 0;
    }
}

size_t HttpRequest::OnHeaderLine(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const std::size_t length = size * count;
    // Every header line counts as activity for the receive time-out.
    request->last_activity_ = Clock::now();
    std::string_view line(data, length);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (request->headers_complete_) return length;  // trailers of a chunked body
    // A new answer: an interim one went before.
    if (StartsWithIgnoringAsciiCase(line, "HTTP/")) {
        request->raw_headers_.clear();
        request->location_.clear();
    }
    request->raw_headers_.append(line).append("\r\n");
    // The blank line ends one answer; below 200 it is interim, so headers_complete_ stays false
    // and the next status line clears what was gathered.
    if (line.empty()) {
        long status = 0;
        curl_easy_getinfo(request->easy_, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 200) {
            request->status_ = status;
            request->headers_complete_ = true;
        }
    } else if (HasHeader(line, "Location")) {
        // The value is everything after the first colon, trimmed: "Location:  /next " gives
        // "/next".
        request->location_ = std::string(TrimSpacesAndTabs(line.substr(line.find(':') + 1)));
    }
    return length;
}

size_t HttpRequest::OnBodyBytes(char* data, size_t size, size_t count, void* self) {
    auto* request = static_cast<HttpRequest*>(self);
    const std::size_t length = size * count;
    request->last_activity_ = Clock::now();
    // Checked before appending, so unread bytes can pass the limit by one chunk: 60 KB unread plus
    // a 16 KB chunk leaves 76 KB, and only the next chunk pauses.
    if (request->pending_.size() - request->pending_offset_ >= kBodyBufferLimit) {
        request->paused_ = true;
        return CURL_WRITEFUNC_PAUSE;  // libcurl keeps these bytes and hands them over again
    }
    request->pending_.append(data, length);
    return length;
}

int HttpRequest::OnConnected(void* self, char*, char*, int, int) {
    auto* request = static_cast<HttpRequest*>(self);
    // libcurl calls this once the connection is made and before the request goes out, which starts
    // the send and receive time-outs.
    request->connected_ = true;
    request->last_activity_ = Clock::now();
    return CURL_PREREQFUNC_OK;
}

int HttpRequest::OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                            curl_off_t uploaded) {
    auto* request = static_cast<HttpRequest*>(self);
    // Only a change in either count counts as activity, so progress calls during a stall let the
    // time-out run.
    if (uploaded != request->uploaded_ || downloaded != request->downloaded_) {
        request->last_activity_ = Clock::now();
        request->uploaded_ = uploaded;
        request->downloaded_ = downloaded;
    }
    // A nonzero return would abort the transfer.
    return 0;
}

}  // namespace platform

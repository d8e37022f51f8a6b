#pragma once

#include <curl/curl.h>

#include <chrono>
#include <cstddef>
#include <string>

#include "platform/http_handle_table.h"
#include "platform/http_redirects.h"

// Inside platform: the handle kinds, and the transfer of one request over the libcurl multi
// interface. A request sends, follows redirects leg by leg, and then hands the body out in
// reads, holding at most about 64 KB of it; every wait runs the process-events hook.
namespace platform {

struct HttpSession : InternetHandle {
    std::string agent;
    std::string proxy;     // libcurl proxy address; empty for direct access
    std::string no_proxy;  // hosts reached directly in spite of the proxy
};

struct HttpConnection : InternetHandle {
    HttpSession session;  // a copy, so that the Internet handle may be closed first
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
};

class HttpRequest : public InternetHandle {
  public:
    HttpRequest(const HttpConnection& connection, std::string verb, std::string object,
                long http_version);
    ~HttpRequest() override { EndTransfer(); }

    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    void AddHeaderLine(const std::string& line) { fixed_headers_ += line + "\r\n"; }

    // False for an option that is not one of the three time-outs.
    bool SetTimeout(DWORD option, DWORD milliseconds);

    // True once the headers of the final answer are in, redirects followed.
    bool Send(std::string headers, std::string body);

    // As InternetReadFile: fills `out` up to `wanted` unless the body ends first.
    bool Read(char* out, std::size_t wanted, std::size_t* got);

    // Empty until a send succeeded.
    const std::string& RawHeaders() const { return sent_ ? raw_headers_ : empty_; }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr DWORD kDefaultTimeoutMs = 60000;

    bool StartTransfer(const HttpTarget& target, const std::string& verb);
    void EndTransfer();
    void ResetResponse();
    template <typename Ready>
    bool WaitFor(Ready ready);
    void CollectFinished();
    bool InactivityExpired() const;
    void ResumeIfPaused();
    void CompactPending();

    // libcurl's callbacks; `self` is the request.
    static size_t OnHeaderLine(char* data, size_t size, size_t count, void* self);
    static size_t OnBodyBytes(char* data, size_t size, size_t count, void* self);
    static int OnConnected(void* self, char*, char*, int, int);
    static int OnProgress(void* self, curl_off_t, curl_off_t downloaded, curl_off_t,
                          curl_off_t uploaded);

    // Fixed when the handle is made.
    const HttpSession session_;
    const HttpTarget first_target_;
    const std::string verb_;
    const long http_version_;
    std::string fixed_headers_;  // from the referrer and accept types
    DWORD connect_timeout_ms_ = kDefaultTimeoutMs;
    DWORD send_timeout_ms_ = kDefaultTimeoutMs;
    DWORD receive_timeout_ms_ = kDefaultTimeoutMs;

    // One send.
    std::string headers_;
    std::string body_;
    bool sent_ = false;

    // One leg of the transfer.
    CURLM* multi_ = nullptr;
    CURL* easy_ = nullptr;
    curl_slist* header_list_ = nullptr;
    std::string url_;
    std::string request_target_;
    std::string pending_;  // body bytes received and not yet read, from pending_offset_ on
    std::size_t pending_offset_ = 0;
    bool paused_ = false;
    std::string raw_headers_;
    std::string location_;
    long status_ = 0;
    bool headers_complete_ = false;
    bool connected_ = false;
    bool done_ = false;
    bool failed_ = false;
    CURLcode result_ = CURLE_OK;
    curl_off_t uploaded_ = 0;
    curl_off_t downloaded_ = 0;
    Clock::time_point last_activity_;

    const std::string empty_;
};

}  // namespace platform

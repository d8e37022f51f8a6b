/*
 * Performs one HTTP request through the platform's Internet handles and reads the body in bounded
 * chunks. FetchPage opens a session, either direct or through an "http=" proxy list, and connects
 * to the URL's host and port. It then opens a GET or POST request, sets three 18-second timeouts,
 * appends the default headers and sends. Reading stops at the server's end of the body, a read
 * error, kBodyLimit or program shutdown. OpenHandles owns the three handles, so every early return
 * closes whatever was opened. The short overload forwards to the full one with GET, no proxy, no
 * extra headers and no body.
 */
#include "net/fetch_page.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

#include "net/text_search.h"
#include "net/url_parts.h"
#include "platform/gbk_bytes.h"
#include "platform/http_handles.h"
#include "platform/http_header_text.h"
#include "platform/process_events.h"

namespace net {
namespace {

constexpr const char* kUserAgent = "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)";
constexpr const char* kHttpVersion = "HTTP/1.1";
constexpr platform::DWORD kTimeoutMs = 18000;
constexpr std::size_t kReadSize = 512;
constexpr std::size_t kResponseHeaderBufferSize = 1024;
constexpr const char* kDefaultAccept =
    "Accept: image/gif, image/x-xbitmap, image/jpeg, image/pjpeg, application/x-shockwave-flash, "
    "application/vnd.ms-excel, application/vnd.ms-powerpoint, application/msword, */*\r\n";

// Closes the handles opened so far, in the order Internet, connection, request.
class OpenHandles {
  public:
    OpenHandles() = default;
    OpenHandles(const OpenHandles&) = delete;
    OpenHandles& operator=(const OpenHandles&) = delete;
    ~OpenHandles() {
        // A failure part way leaves the later handles null, so only the ones actually opened get
        // closed.
        for (platform::HINTERNET handle : {internet, connection, request}) {
            if (handle != nullptr) platform::InternetCloseHandle(handle);
        }
    }

    platform::HINTERNET internet = nullptr;
    platform::HINTERNET connection = nullptr;
    platform::HINTERNET request = nullptr;
};

// The search ignores letter case, so a caller's "accept: " line also keeps the default from being
// added.
void AppendIfMissing(std::string& headers, std::string_view name, const std::string& line) {
    if (FindTextIgnoreCase(headers, name) == npos) headers += line;
}

void SetTimeout(platform::HINTERNET request, platform::DWORD option) {
    platform::DWORD milliseconds = kTimeoutMs;
    platform::InternetSetOptionA(request, option, &milliseconds, sizeof milliseconds);
}

}  // namespace

std::string FetchPage(const std::string& url, std::string& method, const std::string& proxy,
                      bool use_proxy, std::string& request_headers, const std::string& request_body,
                      std::string& response_headers, bool want_response_headers,
                      bool* body_whole) {
    if (body_whole != nullptr) *body_whole = false;
    OpenHandles handles;
    // The "http=" form names the proxy for http URLs only. It is built even when use_proxy is
    // false, but it is not used then.
    const std::string proxy_list = "http=" + proxy;
    handles.internet =
        use_proxy
            ? platform::InternetOpenA(kUserAgent, platform::INTERNET_OPEN_TYPE_PROXY,
                                      proxy_list.c_str(), "", 0)
            : platform::InternetOpenA(kUserAgent, platform::INTERNET_OPEN_TYPE_DIRECT, "", "", 0);
    if (handles.internet == nullptr) return std::string();

    // A port outside 0..65535 wraps, as the 16-bit port parameter takes it.
    handles.connection = platform::InternetConnectA(
        handles.internet, HostOf(url).c_str(), static_cast<platform::INTERNET_PORT>(PortOf(url)),
        "", "", platform::INTERNET_SERVICE_HTTP, 0, 0);
    if (handles.connection == nullptr) return std::string();

    if (platform::AsciiUpper(method) != "POST") method = "GET";
    // is_post is true whenever the line above kept the caller's method, that is, whenever it reads
    // as POST in any letter case.
    const bool is_post = method != "GET";

    handles.request = platform::HttpOpenRequestA(handles.connection, method.c_str(),
                                                 PathOf(url).c_str(), kHttpVersion, nullptr,
                                                 nullptr, platform::INTERNET_FLAG_RELOAD, 0);
    if (handles.request == nullptr) return std::string();

    SetTimeout(handles.request, platform::INTERNET_OPTION_CONNECT_TIMEOUT);
    SetTimeout(handles.request, platform::INTERNET_OPTION_RECEIVE_TIMEOUT);
    SetTimeout(handles.request, platform::INTERNET_OPTION_SEND_TIMEOUT);

    // The defaults go into the caller's own string, so a second call with the same variable finds
    // them and adds none.
    AppendIfMissing(request_headers, "Accept: ", kDefaultAccept);
    // A CR or LF of the URL would end the Referer line and start a line of its own.
    AppendIfMissing(request_headers, "Referer: ",
                    "Referer: " + platform::EscapeControlBytes(url, /*blanks_too=*/false) + "\r\n");
    AppendIfMissing(request_headers, "Accept-Language: ", "Accept-Language: zh-cn\r\n");

    // A POST with an empty body sends no Content-Type, no Content-Length and a null body pointer.
    const bool sends_body = is_post && !request_body.empty();
    if (sends_body) {
        request_headers += "Content-Type: application/x-www-form-urlencoded\r\n";
        request_headers += "Content-Length: " + std::to_string(request_body.size()) + "\r\n";
    }
    // A failed send shows as an empty body below.
    platform::HttpSendRequestA(handles.request, request_headers.data(),
                               static_cast<platform::DWORD>(request_headers.size()),
                               sends_body ? request_body.data() : nullptr,
                               sends_body ? static_cast<platform::DWORD>(request_body.size()) : 0);

    std::string body;
    bool ended_well = false;  // the server's end of the body was reached
    // count starts at 1 only so the loop is entered. A successful read of 0 bytes is the server's
    // end of the body and ends the loop.
    for (platform::DWORD count = 1; count > 0;) {
        std::array<char, kReadSize> buffer{};
        if (!platform::RunProcessEvents()) break;  // the program is ending
        const std::size_t room = kBodyLimit - body.size();
        if (room == 0) break;  // a body past the limit ends here, as a time-out ends it
        // With kBodyLimit - 100 bytes already held, room is 100, so the read asks for 100 rather
        // than 512 and the body stops exactly at the limit.
        const auto wanted = static_cast<platform::DWORD>(std::min(room, kReadSize));
        if (!platform::InternetReadFile(handles.request, buffer.data(), wanted, &count)) break;
        body.append(buffer.data(), count);
        ended_well = count == 0;
    }

    if (want_response_headers) {
        std::array<char, kResponseHeaderBufferSize> buffer{};
        // length goes in as the buffer size.
        platform::DWORD length = kResponseHeaderBufferSize;
        // Headers that do not fit leave the buffer zero-filled, so the caller gets the empty text.
        platform::HttpQueryInfoA(handles.request, platform::HTTP_QUERY_RAW_HEADERS_CRLF,
                                 buffer.data(), &length, nullptr);
        response_headers.assign(buffer.data(), strnlen(buffer.data(), buffer.size()));
    }

    const std::size_t received = body.size();
    // Cuts at the first zero byte. For example, 700 bytes with a zero at offset 300 return 300
    // bytes, and body_whole becomes false because the size no longer equals received.
    body.resize(strnlen(body.data(), body.size()));
    if (body_whole != nullptr) *body_whole = ended_well && body.size() == received;
    return body;
}

std::string FetchPage(const std::string& url, bool* body_whole) {
    // These are locals because the full form writes into method and both header strings.
    std::string method = "GET";
    std::string request_headers;
    std::string response_headers;
    return FetchPage(url, method, "", false, request_headers, "", response_headers, false,
                     body_whole);
}

}  // namespace net

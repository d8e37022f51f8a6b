#pragma once

#include <cstddef>
#include <string>

namespace net {

// The most body bytes a fetch keeps. Far above any real page of the two sites (tens of KB);
// a body that goes on past it is cut there, as a time-out cuts it, so what a hostile or broken
// server sends cannot take the program's memory.
inline constexpr std::size_t kBodyLimit = 16 * 1024 * 1024;

// One HTTP request over the platform's Internet handles; returns the response body (cut at
// its first zero byte), or the empty text when the request failed before any body arrived.
// The HTTP status is never looked at.
//  - method: "POST" in any letter case selects POST; anything else selects GET and the
//    caller's variable then reads "GET".
//  - proxy/use_proxy: an HTTP proxy "host[:port]", used only when use_proxy is set.
//  - request_headers: extra lines each ending in "\r\n"; the default Accept, Referer and
//    Accept-Language lines are appended to the caller's variable when absent.
//  - response_headers: receives the raw response headers (CRLF form) when wanted.
//  - body_whole: when given, set to whether the text is the whole body the server meant to
//    send: false when the transfer failed, was reset, timed out, passed kBodyLimit, was given
//    up because the program is ending, or when the body was cut at a zero byte.
std::string FetchPage(const std::string& url, std::string& method, const std::string& proxy,
                      bool use_proxy, std::string& request_headers,
                      const std::string& request_body, std::string& response_headers,
                      bool want_response_headers, bool* body_whole = nullptr);

// The plain form every caller of the program uses: GET, direct, no extra lines, no body.
std::string FetchPage(const std::string& url, bool* body_whole = nullptr);

}  // namespace net

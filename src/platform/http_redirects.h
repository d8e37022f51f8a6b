#pragma once

#include <optional>
#include <string>

#include "platform/http_handles.h"

// Inside platform: where one leg of a request goes, and where a redirect sends the next one.
namespace platform {

inline constexpr int kMaxRedirects = 10;

struct HttpTarget {
    std::string host;
    INTERNET_PORT port = INTERNET_DEFAULT_HTTP_PORT;
    std::string object;  // escaped path and query
};

// "http://host[:port]" with the port left out when it is 80, as a Host line writes it.
std::string Origin(const std::string& host, INTERNET_PORT port);

bool IsRedirectStatus(long status);

// True when the leg after a redirect goes on as GET without the body, as a browser does: after
// 301, 302 or 303 a request that is neither GET nor HEAD; 307 and 308 keep method and body.
bool RedirectGoesOnAsGet(long status, const std::string& verb);

// The target a Location line points to, seen from `from`; nothing when it is not plain HTTP or
// cannot be parsed.
std::optional<HttpTarget> RedirectTarget(const HttpTarget& from, const std::string& location);

}  // namespace platform

#include "platform/http_redirects.h"

#include <curl/curl.h>

#include <cstdlib>
#include <string_view>

#include "platform/http_header_text.h"

namespace platform {
namespace {

std::string UrlHost(const std::string& host) {
    // A host with a colon and no bracket is a bare IPv6 address: "::1" becomes "[::1]" so the port
    // separator stays unambiguous.
    const bool bare_ipv6 = host.find(':') != std::string::npos && host.front() != '[';
    return bare_ipv6 ? "[" + host + "]" : host;
}

}  // namespace

std::string Origin(const std::string& host, INTERNET_PORT port) {
    std::string origin = "http://" + UrlHost(host);
    if (port != INTERNET_DEFAULT_HTTP_PORT) origin += ":" + std::to_string(port);
    return origin;
}

bool IsRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool RedirectGoesOnAsGet(long status, const std::string& verb) {
    const bool keeps_method = status == 307 || status == 308;
    // 302 after POST gives true; 302 after GET gives false, as it already is GET; 307 after POST
    // keeps POST.
    return !keeps_method && verb != "GET" && verb != "HEAD";
}

std::optional<HttpTarget> RedirectTarget(const HttpTarget& from, const std::string& location) {
    CURLU* url = curl_url();
    if (url == nullptr) return std::nullopt;
    std::optional<HttpTarget> result;
    const std::string base = Origin(from.host, from.port) + from.object;
    // CURLU_PATH_AS_IS keeps the current object's dot segments; if the base is still rejected, the
    // server root becomes the base so relative locations can resolve.
    if (curl_url_set(url, CURLUPART_URL, base.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) {
        curl_url_set(url, CURLUPART_URL, (Origin(from.host, from.port) + "/").c_str(), 0);
    }
    char* scheme = nullptr;
    char* host = nullptr;
    char* port = nullptr;
    char* path = nullptr;
    char* query = nullptr;
    // A relative Location resolves against the base already set; the scheme check refuses https
    // and every other scheme.
    if (curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        std::string_view(scheme) == "http" &&
        curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK &&
        curl_url_get(url, CURLUPART_PATH, &path, 0) == CURLUE_OK) {
        HttpTarget next;
        next.host = host;
        // libcurl returns IPv6 hosts in brackets; they are stripped because Origin adds them back.
        if (next.host.size() > 2 && next.host.front() == '[')
            next.host = next.host.substr(1, next.host.size() - 2);
        // CURLU_DEFAULT_PORT yields "80" when the Location names no port.
        next.port = static_cast<INTERNET_PORT>(strtol(port, nullptr, 10));
        std::string object = path;
        if (curl_url_get(url, CURLUPART_QUERY, &query, 0) == CURLUE_OK)
            object += "?" + std::string(query);
        next.object = EscapeObjectName(object);
        result = next;
    }
    for (char* part : {scheme, host, port, path, query}) curl_free(part);
    curl_url_cleanup(url);
    return result;
}

}  // namespace platform

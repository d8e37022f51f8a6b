#include <stdlib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "net/fetch_page.h"

namespace {

std::string Hex(std::size_t value) {
    static const char digits[] = "0123456789abcdef";
    std::string text;
    do {
        text.insert(text.begin(), digits[value % 16]);
        value /= 16;
    } while (value > 0);
    return text;
}

// The body in chunks of the sizes the body's own bytes choose (1..16).
std::string Chunked(const std::string& body) {
    std::string out;
    for (std::size_t at = 0; at < body.size();) {
        const std::size_t length =
            std::min<std::size_t>(body.size() - at, static_cast<unsigned char>(body[at]) % 16 + 1);
        out += Hex(length) + "\r\n" + body.substr(at, length) + "\r\n";
        at += length;
    }
    return out + "0\r\n\r\n";
}

// Every leg of a request, redirects included, goes to the loopback server through it as the
// proxy: a Location the input names can never lead anywhere else.
std::string Fetch(const std::string& reply, std::string& response_headers) {
    fuzz::ReplayServer& server = fuzz::ReplayServer::Instance();
    server.SetReply(reply);
    std::string method = "GET", request_headers;
    return net::FetchPage(server.Origin() + "/page.html", method, server.HostAndPort(), true,
                          request_headers, "", response_headers, true);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::unsetenv("no_proxy");  // would let chosen hosts bypass the proxy
    ::unsetenv("NO_PROXY");
    return 0;
}

// Input: a mode byte, then the bytes. Mode 0 sends the bytes as the whole response; the
// others wrap them as the body of a well-formed one, which must come back whole.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string bytes = fuzz::AsText(data + 1, size - 1);
    const std::string body = bytes.substr(0, bytes.find('\0'));  // the page ends at a zero byte
    std::string headers;
    switch (data[0] % 4) {
        case 0: {
            const std::string page = Fetch(bytes, headers);
            FUZZ_CHECK(page.size() <= bytes.size());
            FUZZ_CHECK(page.find('\0') == std::string::npos);
            break;
        }
        case 1:
            FUZZ_CHECK(Fetch("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(bytes.size()) +
                                 "\r\n\r\n" + bytes,
                             headers) == body);
            break;
        case 2:
            FUZZ_CHECK(
                Fetch("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + Chunked(bytes),
                      headers) == body);
            break;
        default:  // no length: the body runs until the server closes
            FUZZ_CHECK(Fetch("HTTP/1.0 200 OK\r\n\r\n" + bytes, headers) == body);
            break;
    }
    FUZZ_CHECK(headers.size() < 1024);
    return 0;
}

#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "raw_http.h"
#include "request_target.h"
#include "text_util.h"

namespace {

bool IsHostByte(char c) {
    return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

std::string AsciiUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// The bytes as a client would send them, read by the site's request reader.
void CheckRequestHead(const std::string& bytes) {
    if (bytes.size() > 65536) return;  // more would not fit the socket buffer in one write
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return;
    const bool sent = ::send(ends[1], bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
                      static_cast<ssize_t>(bytes.size());
    ::shutdown(ends[1], SHUT_WR);
    const std::atomic<bool> stopping{false};
    site::RawRequest request;
    const bool read = sent && site::ReadRequestHead(ends[0], request, 1000, stopping);
    ::close(ends[0]);
    ::close(ends[1]);
    if (!read) return;
    FUZZ_CHECK(bytes.find("\r\n\r\n") != std::string::npos);
    FUZZ_CHECK(!request.method.empty());
    for (const std::string* part : {&request.method, &request.target}) {
        FUZZ_CHECK(part->find_first_of(" \n") == std::string::npos);
    }
    FUZZ_CHECK(request.host.find('\n') == std::string::npos);
    FUZZ_CHECK(request.host == site::Trim(request.host));
    // The rest of the way a request takes through the site.
    const site::RequestTarget target = site::ParseTarget(request.target);
    FUZZ_CHECK(target.path.size() <= request.target.size());
    site::HostNameOf(request.host);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::AsText(data, size);

    // Decoding never lengthens a text, and undoes the site's own encoding.
    FUZZ_CHECK(site::PercentDecode(text).size() <= text.size());
    const std::string encoded = site::PercentEncode(text);
    FUZZ_CHECK(site::PercentDecode(encoded) == text);

    // Whatever the target, its pieces come out of it; an encoded path reads back whole.
    const site::RequestTarget raw = site::ParseTarget(text);
    FUZZ_CHECK(raw.path.size() <= text.size());
    for (const auto& [key, value] : raw.params) FUZZ_CHECK(key.size() + value.size() < text.size());
    const site::RequestTarget path_only = site::ParseTarget(encoded);
    FUZZ_CHECK(path_only.path == text && path_only.params.empty());

    // A query of one encoded key and value gives them back.
    const std::string key = text.substr(0, text.size() / 2), value = text.substr(text.size() / 2);
    const site::RequestTarget query =
        site::ParseTarget("/so.php?" + site::PercentEncode(key) + "=" + site::PercentEncode(value));
    FUZZ_CHECK(query.path == "/so.php" && query.params.size() == 1 && query.Param(key) == value);

    // A host name is plain lower-case letters, digits, '-' and '.', whatever the letter case.
    const std::string host = site::HostNameOf(text);
    FUZZ_CHECK(host.size() <= 253);
    for (char c : host) FUZZ_CHECK(IsHostByte(c));
    FUZZ_CHECK(site::HostNameOf(AsciiUpper(text)) == host);

    CheckRequestHead(text);
    return 0;
}

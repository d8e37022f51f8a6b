#pragma once

// What the fuzz targets share: a check that names the failed property, views of the input,
// a scratch directory per process and a loopback server that answers with given bytes.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

// Traps with the failed condition on stderr, so a finding says which property broke.
#define FUZZ_CHECK(condition) ((condition) ? (void)0 : ::fuzz::Fail(#condition, __FILE__, __LINE__))

namespace fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line) {
    std::fprintf(stderr, "\nproperty failed: %s (%s:%d)\n", condition, file, line);
    __builtin_trap();
}

inline std::string AsText(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The input cut at its first `count - 1` record separators (0x1E); the last field is the rest
// and may hold anything. Nothing when the input has fewer fields. 0x1E is neither a GBK trail
// byte nor a byte any of the parsed formats gives a meaning to.
inline std::optional<std::vector<std::string>> Fields(const uint8_t* data, std::size_t size,
                                                      std::size_t count) {
    const std::string input = AsText(data, size);
    std::vector<std::string> fields;
    std::size_t begin = 0;
    while (fields.size() + 1 < count) {
        const std::size_t separator = input.find('\x1e', begin);
        if (separator == std::string::npos) return std::nullopt;
        fields.push_back(input.substr(begin, separator - begin));
        begin = separator + 1;
    }
    fields.push_back(input.substr(begin));
    return fields;
}

// A start marker, an end marker and a text, spelled by the input: the first two bytes give
// the marker lengths (0..15), then come the start marker, the end marker and the text.
struct MarkedText {
    std::string start;
    std::string end;
    std::string text;
};

inline std::optional<MarkedText> SpellMarkers(const uint8_t* data, std::size_t size) {
    if (size < 2) return std::nullopt;
    const std::size_t start_len = data[0] % 16, end_len = data[1] % 16;
    if (2 + start_len + end_len > size) return std::nullopt;
    const std::string rest = AsText(data + 2, size - 2);
    return MarkedText{rest.substr(0, start_len), rest.substr(start_len, end_len),
                      rest.substr(start_len + end_len)};
}

// A directory of this process, made on first use and removed with its content at exit. In
// memory where the system offers it: every file write ends in fsync, slow on a disk.
class ScratchDirectory {
  public:
    ScratchDirectory() {
        const std::filesystem::path memory = "/dev/shm";
        const std::filesystem::path base =
            ::access(memory.c_str(), W_OK) == 0 ? memory : std::filesystem::temp_directory_path();
        path_ = (base / "tarnbay-fuzz-XXXXXX").string();
        if (::mkdtemp(path_.data()) == nullptr) {
            std::perror("mkdtemp");
            std::abort();
        }
    }
    ~ScratchDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

inline const std::string& ScratchDir() {
    static const ScratchDirectory directory;
    return directory.path();
}

// A server on 127.0.0.1 that answers every connection with the bytes last set: it reads the
// request head, writes the bytes and closes, so a client never waits for more. One
// connection at a time. Made once per process and never destroyed (its thread runs on).
class ReplayServer {
  public:
    static ReplayServer& Instance() {
        static ReplayServer* server = new ReplayServer;
        return *server;
    }

    std::string Origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string HostAndPort() const { return "127.0.0.1:" + std::to_string(port_); }

    void SetReply(std::string bytes) {
        std::lock_guard<std::mutex> lock(mutex_);
        reply_ = std::move(bytes);
    }

  private:
    ReplayServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (listener_ < 0 ||
            ::bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            ::listen(listener_, 16) != 0 ||
            ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            std::perror("replay server");
            std::abort();
        }
        port_ = ntohs(address.sin_port);
        std::thread([this] { Serve(); }).detach();
    }

    void Serve() {
        for (;;) {
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            ReadHead(fd);
            std::string reply;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                reply = reply_;
            }
            for (std::size_t sent = 0; sent < reply.size();) {
                const ssize_t n =
                    ::send(fd, reply.data() + sent, reply.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            ::close(fd);
        }
    }

    // Up to the blank line that ends the head, the client's end or a second without bytes.
    static void ReadHead(int fd) {
        std::string head;
        char buffer[4096];
        while (head.find("\r\n\r\n") == std::string::npos) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 1000) <= 0) return;
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            head.append(buffer, static_cast<std::size_t>(n));
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::mutex mutex_;
    std::string reply_;
};

}  // namespace fuzz

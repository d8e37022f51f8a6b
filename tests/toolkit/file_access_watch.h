#pragma once

#include <fcntl.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Detectors for code that should leave files alone: they see an open or a read even when it
// is made deep inside a library.
namespace testsupport {

// The names in one folder that are opened or read from construction on, each once, in the
// order first seen; the folder itself shows as "".
class OpenWatch {
public:
    explicit OpenWatch(const std::filesystem::path& folder)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) {
            watching_ = ::inotify_add_watch(fd_, folder.c_str(), IN_OPEN | IN_ACCESS) >= 0;
        }
    }
    ~OpenWatch() {
        if (fd_ >= 0) ::close(fd_);
    }
    OpenWatch(const OpenWatch&) = delete;
    OpenWatch& operator=(const OpenWatch&) = delete;

    bool watching() const { return watching_; }

    // Events are queued when the open or read happens, so this sees all done before the call.
    std::vector<std::string> Touched() {
        alignas(inotify_event) char buffer[4096];
        ssize_t got;
        while ((got = ::read(fd_, buffer, sizeof buffer)) > 0) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                const std::string name = event->len > 0 ? std::string(event->name) : std::string();
                if (std::find(touched_.begin(), touched_.end(), name) == touched_.end()) {
                    touched_.push_back(name);
                }
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return touched_;
    }

private:
    int fd_;
    bool watching_ = false;
    std::vector<std::string> touched_;
};

// Opens a FIFO for writing whenever anything holds it open for reading, a reader still
// blocked in open() included. That both shows the reader and lets it go on (it then reads
// the end of the data), so code that wrongly opens the FIFO fails its test instead of hanging.
class FifoReaderWatch {
public:
    explicit FifoReaderWatch(std::filesystem::path fifo)
        : fifo_(std::move(fifo)), thread_([this] { Run(); }) {}
    ~FifoReaderWatch() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    FifoReaderWatch(const FifoReaderWatch&) = delete;
    FifoReaderWatch& operator=(const FifoReaderWatch&) = delete;

    bool ReaderSeen() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return reader_seen_;
    }

private:
    void Run() {
        std::unique_lock<std::mutex> lock(mutex_);
        while (!stop_) {
            // Without a reader this fails at once (ENXIO): no writer is ever left waiting.
            const int fd = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (fd >= 0) {
                reader_seen_ = true;
                ::close(fd);
            }
            changed_.wait_for(lock, std::chrono::milliseconds(2), [this] { return stop_; });
        }
    }

    const std::filesystem::path fifo_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool reader_seen_ = false;
    std::thread thread_;  // last: it starts once the rest is set up
};

}  // namespace testsupport

#include "platform/run_beside_events.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/process_events.h"

namespace platform {
namespace {

constexpr std::chrono::milliseconds kSlice{10};

struct Outcome {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::exception_ptr error;
};

// The helper uses the caller's frame: it is waited for however that frame is left.
struct JoinOnExit {
    std::thread& thread;
    ~JoinOnExit() {
        if (thread.joinable()) thread.join();
    }
};

}  // namespace

void RunWhileProcessingEvents(const std::function<void()>& work) {
    Outcome outcome;
    std::thread helper;
    const JoinOnExit join_on_exit{helper};
    try {
        helper = std::thread([&work, &outcome] {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            std::lock_guard lock(outcome.mutex);
            outcome.error = error;
            outcome.done = true;
            outcome.finished.notify_all();
        });
    } catch (const std::system_error&) {
        work();  // slower for the windows, but the caller still gets its result
        return;
    }
    for (;;) {
        {
            std::unique_lock lock(outcome.mutex);
            if (outcome.finished.wait_for(lock, kSlice, [&] { return outcome.done; })) break;
        }
        // The hook may also report that the program is ending; the work is still waited for,
        // since it uses the caller's data.
        static_cast<void>(RunProcessEvents());
    }
    helper.join();
    if (outcome.error) std::rethrow_exception(outcome.error);
}

}  // namespace platform

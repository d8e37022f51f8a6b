// Work on a helper thread while the caller runs the process-events hook: what the catalogue's
// scans rely on to keep the windows answering.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "platform/run_beside_events.h"
#include "support/recording_server.h"

namespace {

using platform::RunWhileProcessingEvents;

// The work goes on only once the caller has run events three times, and one of those runs
// starts a nested call, as a handler may while a scan waits.
TEST(RunWhileProcessingEventsTest, TheCallerRunsEventsUntilTheWorkHasFinished) {
    std::mutex mutex;
    std::condition_variable called;
    int calls = 0;
    bool nested_done = false;
    testsupport::ProcessEventsCounter counter([&](int count) {
        if (count == 1) RunWhileProcessingEvents([&] { nested_done = true; });
        std::lock_guard lock(mutex);
        calls = count;
        called.notify_all();
    });
    bool events_ran = false;
    bool work_done = false;
    RunWhileProcessingEvents([&] {
        std::unique_lock lock(mutex);
        events_ran = called.wait_for(lock, std::chrono::seconds(5), [&] { return calls >= 3; });
        work_done = true;
    });
    EXPECT_TRUE(events_ran);
    EXPECT_TRUE(work_done);
    EXPECT_TRUE(nested_done);
}

TEST(RunWhileProcessingEventsTest, AnExceptionOfTheWorkComesOutOfTheCall) {
    EXPECT_THROW(RunWhileProcessingEvents([] { throw std::runtime_error("scan failed"); }),
                 std::runtime_error);
}

}  // namespace

#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

namespace testsupport {

// Measures how long the window thread goes without running its events: a 5 ms precise timer
// on that thread, and the longest time between two of its ticks. Make it, Start() and Stop()
// it on the window thread; Start() and Stop() count as ticks, so a stall just after Start() or
// just before Stop() counts too. The timer ticks only while events run (an event loop,
// processEvents, a nested wait that runs the process-events hook), which is what it measures.
// Tests assert a generous bound on LongestGapMs(); benchmarks print it.
//
//     testsupport::StallMeter meter;
//     meter.Start();
//     ...work that should keep the windows answering...
//     meter.Stop();
//     EXPECT_LT(meter.LongestGapMs(), 200);
//
// Header-only, so that benchmarks built without the test fixtures can use it as well.
class StallMeter {
public:
    StallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(kTickMs);
        QObject::connect(&timer_, &QTimer::timeout, [this] { Tick(); });
    }
    StallMeter(const StallMeter&) = delete;
    StallMeter& operator=(const StallMeter&) = delete;

    // Forgets what was measured before and starts measuring.
    void Start() {
        longest_ns_ = 0;
        since_tick_.start();
        timer_.start();
    }
    // Stops measuring; LongestGapMs() keeps its value until the next Start().
    void Stop() {
        if (!timer_.isActive()) return;
        Tick();
        timer_.stop();
    }
    // The longest time in ms between two ticks while measuring (about kTickMs when nothing
    // stalled).
    double LongestGapMs() const { return static_cast<double>(longest_ns_) / 1e6; }

    static constexpr int kTickMs = 5;

private:
    void Tick() {
        longest_ns_ = std::max(longest_ns_, since_tick_.nsecsElapsed());
        since_tick_.restart();
    }

    QTimer timer_;
    QElapsedTimer since_tick_;
    qint64 longest_ns_ = 0;
};

}  // namespace testsupport

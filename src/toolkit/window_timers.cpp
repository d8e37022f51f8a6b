/*
 * Keeps one QTimer per window and id on the window thread and calls the id's routine each time it
 * fires. All timers live in one map ordered by window and then id, so a window's timers sit next
 * to each other. A hook built together with the map retires a window's timers when the window
 * ends. Replacing or killing a timer goes through Retire, which stops the timer at once but defers
 * its deletion.
 */
#include "toolkit/window_timers.h"

#include <QTimer>

#include <map>
#include <memory>
#include <utility>

#include "toolkit/window_end_hooks.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

struct TimerKey {
    WindowHandle window;
    unsigned id;
    // Ordering by window first lets KillWindowTimers walk one window's timers as a single run.
    bool operator<(const TimerKey& other) const {
        return std::pair(window, id) < std::pair(other.window, other.id);
    }
};

// Declared ahead so the hook in Timers can name it.
void KillWindowTimers(WindowHandle handle);

// A window's timers stop when it is destroyed or deleted.
std::map<TimerKey, std::unique_ptr<QTimer>>& Timers() {
    static std::map<TimerKey, std::unique_ptr<QTimer>> timers;
    // Built once, on the first use of the map, so the hook exists before any timer does.
    static const WindowEndHook stop([](WindowHandle window, WindowEnd) { KillWindowTimers(window); });
    return timers;
}

// A timer may be ended from its own routine; it is deleted once that routine has returned.
void Retire(std::unique_ptr<QTimer> timer) {
    timer->stop();
    timer->disconnect();
    // Ownership passes to Qt's deferred deletion; the caller erases the map entry.
    timer.release()->deleteLater();
}

void KillWindowTimers(WindowHandle handle) {
    auto& timers = Timers();
    // Id 0 is the smallest unsigned id, so the walk starts at the window's first timer.
    for (auto it = timers.lower_bound({handle, 0}); it != timers.end() && it->first.window == handle;) {
        Retire(std::move(it->second));
        it = timers.erase(it);
    }
}

}  // namespace

bool SetWindowTimer(WindowHandle window, unsigned id, int milliseconds,
                    WindowTimerRoutine routine) {
    return CallOnWindowThread([&] {
        if (!FindWindow(window) || milliseconds < 0) return false;
        auto& timers = Timers();
        const auto found = timers.find({window, id});
        if (found != timers.end()) {
            Retire(std::move(found->second));
            timers.erase(found);
        }
        auto timer = std::make_unique<QTimer>();
        timer->setTimerType(Qt::PreciseTimer);  // a notice goes when it says, not 5 % later
        QObject::connect(timer.get(), &QTimer::timeout,
                         [window, id, routine] { if (routine) routine(window, id); });
        // The QTimer repeats, so the routine runs every period until the timer is killed. With 0
        // ms it runs on each pass of the event loop once pending events are done.
        timer->start(milliseconds);
        timers.emplace(TimerKey{window, id}, std::move(timer));
        return true;
    });
}

bool KillWindowTimer(WindowHandle window, unsigned id) {
    return CallOnWindowThread([&] {
        auto& timers = Timers();
        const auto found = timers.find({window, id});
        if (found == timers.end()) return false;
        Retire(std::move(found->second));
        timers.erase(found);
        return true;
    });
}

int WindowTimerRemaining(WindowHandle window, unsigned id) {
    return CallOnWindowThread([&] {
        const auto found = Timers().find({window, id});
        return found == Timers().end() ? -1 : found->second->remainingTime();
    });
}

}  // namespace toolkit

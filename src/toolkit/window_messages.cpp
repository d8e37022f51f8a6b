/*
 * Gives each top-level window a desktop-style message layer on the window thread: a replaceable
 * procedure, timers keyed by window and id, an extended style with opacity, and a rounded mask
 * region. Per-window data lives in maps keyed by the window's handle, created on first use. End
 * hooks clear that data: procedure, style and region entries go when the window is deleted, and
 * timers stop as soon as it is destroyed. Every public call except RegisterWindowMessage and
 * CallWindowProcedure hops to the window thread, so callers on any thread see the same maps.
 */
#include "toolkit/window_messages.h"

#include <QWidget>

#include <QGuiApplication>
#include <QIcon>
#include <QRegion>
#include <QScreen>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "toolkit/window.h"
#include "toolkit/window_end_hooks.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

// Registered names get consecutive numbers from this range, 16384 in all; once it is used up,
// registration returns 0.
constexpr unsigned kFirstRegisteredMessage = 0xC000;
constexpr unsigned kLastRegisteredMessage = 0xFFFF;

// Made on first write for a live window; a lookup that finds nothing reads as default procedure,
// style 0 and no region.
struct WindowData {
    WindowProcedure procedure;  // empty: the default procedure
    std::uint32_t extended_style = 0;
    RegionShape region;
};

void KillWindowTimers(WindowHandle handle);

// Window-thread data; the registered names are asked for from any thread.
std::unordered_map<WindowHandle, WindowData>& Windows() {
    static std::unordered_map<WindowHandle, WindowData> windows;
    // The hook is built on the first call, so it exists before any entry can be stored.
    static const WindowEndHook forget([](WindowHandle window, WindowEnd end) {
        if (end == WindowEnd::Deleted) Windows().erase(window);
    });
    return windows;
}

struct TimerKey {
    WindowHandle window;
    unsigned id;
    bool operator<(const TimerKey& other) const {
        return std::pair(window, id) < std::pair(other.window, other.id);
    }
};

// A window's timers stop when it is destroyed or deleted.
std::map<TimerKey, std::unique_ptr<QTimer>>& Timers() {
    // Ordered by window first, so one window's timers sit next to each other and can be removed in
    // one sweep from id 0.
    static std::map<TimerKey, std::unique_ptr<QTimer>> timers;
    static const WindowEndHook stop([](WindowHandle window, WindowEnd) { KillWindowTimers(window); });
    return timers;
}

// Icons handed out as handles live for the whole run, as a loaded icon resource would.
std::vector<QIcon>& Icons() {
    static std::vector<QIcon> icons;
    return icons;
}

// A timer may be ended from its own routine; it is deleted once that routine has returned.
void Retire(std::unique_ptr<QTimer> timer) {
    // Stopping and disconnecting first keeps the routine from running again before the deferred
    // delete happens.
    timer->stop();
    timer->disconnect();
    timer.release()->deleteLater();
}

void KillWindowTimers(WindowHandle handle) {
    auto& timers = Timers();
    // lower_bound on id 0 lands on the window's lowest id; erase hands back the next entry, so the
    // loop stops at the first timer of another window.
    for (auto it = timers.lower_bound({handle, 0}); it != timers.end() && it->first.window == handle;) {
        Retire(std::move(it->second));
        it = timers.erase(it);
    }
}

// Answers only two messages; every other message, or an unknown handle, gives 0.
MessageResult DefaultProcedure(WindowHandle handle, unsigned message, std::uintptr_t wparam,
                               std::intptr_t) {
    Window* window = FindWindow(handle);
    if (!window) return 0;
    if (message == kWmGetIcon && wparam == kIconSmall) {
        const QIcon icon = window->widget()->windowIcon();
        // An icon with no sizes counts as none, so the caller gets handle 0.
        if (icon.availableSizes().isEmpty()) return 0;
        return static_cast<MessageResult>(IconHandleFor(icon));
    }
    if (message == kWmDestroy && window->on_destroyed) window->on_destroyed();
    return 0;
}

// A rounded rectangle as the desktop's round-rectangle regions have it: each corner is a
// quarter of an ellipse through the centres of the corner box's outer pixels, and a pixel
// stays only when it lies wholly inside. A 5 x 5 corner cuts two pixels of the edge row and
// one of the next (antialiased drawing would cut one pixel only).
QRegion RoundRectRegion(int width, int height, int corner_width, int corner_height) {
    // A corner larger than the window is clamped to it; a corner under 2 pixels wide or high
    // leaves a plain rectangle.
    corner_width = std::min(corner_width, width);
    corner_height = std::min(corner_height, height);
    if (corner_width < 2 || corner_height < 2) return QRegion(0, 0, width, height);
    const double rx = (corner_width - 1) / 2.0;
    const double ry = (corner_height - 1) / 2.0;
    // Only the top and bottom corner_height / 2 rows are trimmed; the full-width band between them
    // is added whole. Example: a 4 x 4 corner gives rx = 1.5 and two cut rows, with insets 2 and
    // then 1.
    const int cut_rows = corner_height / 2;
    QRegion region(0, cut_rows, width, height - 2 * cut_rows);
    for (int row = 0; row < cut_rows; ++row) {
        const double dy = (ry - row) / ry;
        const double half = rx * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // The tiny epsilon keeps a width that is exact in theory from rounding up one extra pixel.
        const int inset = static_cast<int>(std::ceil(rx - half - 1e-9));
        region += QRect(inset, row, width - 2 * inset, 1);
        region += QRect(inset, height - 1 - row, width - 2 * inset, 1);
    }
    return region;
}

QWidget* WidgetOf(WindowHandle handle) {
    Window* window = FindWindow(handle);
    return window ? window->widget() : nullptr;
}

}  // namespace

unsigned RegisterWindowMessage(const std::string& name) {
    static std::mutex mutex;
    static std::map<std::string, unsigned> numbers;
    std::lock_guard<std::mutex> lock(mutex);
    const auto found = numbers.find(name);
    if (found != numbers.end()) return found->second;
    // Numbers follow the order names first arrive: the first name gets 0xC000 and the second
    // 0xC001. Asking again for a known name returns its old number.
    const unsigned number = kFirstRegisteredMessage + static_cast<unsigned>(numbers.size());
    // Checked before storing, so a full range or an empty name gives 0 and records nothing.
    if (number > kLastRegisteredMessage || name.empty()) return 0;
    numbers.emplace(name, number);
    return number;
}

WindowProcedure SetWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    return CallOnWindowThread([&]() -> WindowProcedure {
        if (!FindWindow(window)) return {};
        WindowData& data = Windows()[window];
        // Hands back DefaultProcedure when none was set, so a replacement can always pass messages
        // on via CallWindowProcedure.
        WindowProcedure previous = data.procedure ? std::move(data.procedure) : DefaultProcedure;
        data.procedure = std::move(procedure);
        return previous;
    });
}

WindowProcedure GetWindowProcedure(WindowHandle window) {
    return CallOnWindowThread([&]() -> WindowProcedure {
        if (!FindWindow(window)) return {};
        const auto found = Windows().find(window);
        if (found != Windows().end() && found->second.procedure) return found->second.procedure;
        return DefaultProcedure;
    });
}

MessageResult CallWindowProcedure(const WindowProcedure& procedure, WindowHandle window,
                                  unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    // An empty procedure, as handed back for an unknown window, yields 0 rather than a call.
    if (!procedure) return 0;
    return procedure(window, message, wparam, lparam);
}

MessageResult SendWindowMessage(WindowHandle window, unsigned message, std::uintptr_t wparam,
                                std::intptr_t lparam) {
    return CallOnWindowThread([&]() -> MessageResult {
        // A copy: the procedure may replace itself while it runs.
        const WindowProcedure procedure = GetWindowProcedure(window);
        return procedure ? procedure(window, message, wparam, lparam) : 0;
    });
}

void BroadcastWindowMessage(unsigned message, std::uintptr_t wparam, std::intptr_t lparam) {
    RunOnWindowThread([&] {
        // Handles are collected first so a procedure that creates or destroys windows does not
        // change the set being walked.
        std::vector<WindowHandle> handles;
        ForEachWindow([&](Window& window) { handles.push_back(window.Handle()); });
        for (WindowHandle handle : handles) SendWindowMessage(handle, message, wparam, lparam);
    });
}

bool SetWindowTimer(WindowHandle window, unsigned id, int milliseconds,
                    WindowTimerRoutine routine) {
    return CallOnWindowThread([&] {
        // A negative interval is refused. An existing timer with the same window and id is
        // replaced rather than duplicated.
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
        // -1 also means an unknown timer, the same value QTimer gives for an inactive one.
        return found == Timers().end() ? -1 : found->second->remainingTime();
    });
}

void SetWindowExtendedStyle(WindowHandle window, std::uint32_t style) {
    RunOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget) return;
        // Stored only for a live window; the layered bit is what later lets
        // SetLayeredWindowAttributes change opacity.
        Windows()[window].extended_style = style;
        // Without the layered style the window is opaque again.
        if (!(style & kWsExLayered)) widget->setWindowOpacity(1.0);
    });
}

std::uint32_t WindowExtendedStyle(WindowHandle window) {
    return CallOnWindowThread([&]() -> std::uint32_t {
        const auto found = Windows().find(window);
        return found == Windows().end() ? 0 : found->second.extended_style;
    });
}

bool SetLayeredWindowAttributes(WindowHandle window, std::uint32_t, std::uint8_t alpha,
                                std::uint32_t flags) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget || !(Windows()[window].extended_style & kWsExLayered)) return false;
        // Alpha maps linearly: 255 is opaque and 128 gives about 0.50. Without kLwaAlpha the call
        // still succeeds and leaves opacity as it is.
        if (flags & kLwaAlpha) widget->setWindowOpacity(alpha / 255.0);
        return true;
    });
}

double WindowOpacity(WindowHandle window) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        return widget ? widget->windowOpacity() : 1.0;
    });
}

bool SetRoundRectRegion(WindowHandle window, int width, int height, int corner_width,
                        int corner_height) {
    return CallOnWindowThread([&] {
        QWidget* widget = WidgetOf(window);
        if (!widget || width <= 0 || height <= 0) return false;
        const QRegion region = RoundRectRegion(width, height, corner_width, corner_height);
        // The mask is in the widget's own coordinates, starting at its top-left corner.
        widget->setMask(region);
        // Kept so WindowRegion can report the shape; the QRegion itself is not stored.
        Windows()[window].region = RegionShape{true, width, height, corner_width, corner_height};
        return true;
    });
}

RegionShape WindowRegion(WindowHandle window) {
    return CallOnWindowThread([&] {
        const auto found = Windows().find(window);
        return found == Windows().end() ? RegionShape{} : found->second.region;
    });
}

int GetSystemMetrics(SystemMetric metric) {
    return CallOnWindowThread([&] {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen) return 0;
        const QRect area = screen->geometry();
        // Every metric other than kSmCxScreen reads as the primary screen's height; without a
        // primary screen the result is 0.
        return metric == kSmCxScreen ? area.width() : area.height();
    });
}

std::uintptr_t IconHandleFor(const QIcon& icon) {
    // Handles start at 1 so that 0 can mean no icon. An icon whose cache key is already in the
    // list reuses its slot instead of being added again.
    if (icon.isNull()) return 0;
    std::vector<QIcon>& icons = Icons();
    for (std::size_t i = 0; i < icons.size(); ++i) {
        if (icons[i].cacheKey() == icon.cacheKey()) return i + 1;
    }
    icons.push_back(icon);
    return icons.size();
}

QIcon IconForHandle(std::uintptr_t handle) {
    const std::vector<QIcon>& icons = Icons();
    // A handle of 0 or past the list's end gives a null icon.
    return handle >= 1 && handle <= icons.size() ? icons[handle - 1] : QIcon();
}

}  // namespace toolkit

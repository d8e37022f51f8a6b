#pragma once

#include <functional>
#include <unordered_map>

#include "toolkit/window_handle.h"

// Inside the toolkit: what ends with a window. The modules that keep something per window
// (procedures, timers, notification-area icons) register a hook once, when they first keep
// something; the window runs the hooks as it ends, so it need not know who they are.
// Window thread only.
namespace toolkit {

enum class WindowEnd {
    Destroyed,  // Window::Destroy, after the destroy message: off the screen, may be loaded again
    Deleted,    // the Window object goes: its handle is never valid again
};

using WindowEndRoutine = std::function<void(WindowHandle window, WindowEnd end)>;

// Registers its routine for every window that ends from now on. A module keeps one as a static
// beside the data it keeps per window, so the routine is registered once.
class WindowEndHook {
public:
    explicit WindowEndHook(WindowEndRoutine routine);
};

// Runs every registered routine, in the order they were registered.
void RunWindowEndHooks(WindowHandle window, WindowEnd end);

// A value kept per window until the window is deleted (a destroyed window keeps it for its
// next load). Kept as a function-local static by the module that owns it.
template <typename Value>
class KeptPerWindow {
public:
    // The window's value, made with its default the first time.
    Value& operator[](WindowHandle window) { return values_[window]; }

    // The window's value; nullptr when none was made.
    const Value* Find(WindowHandle window) const {
        const auto found = values_.find(window);
        return found == values_.end() ? nullptr : &found->second;
    }

private:
    std::unordered_map<WindowHandle, Value> values_;
    WindowEndHook forget_{[this](WindowHandle window, WindowEnd end) {
        if (end == WindowEnd::Deleted) values_.erase(window);
    }};
};

}  // namespace toolkit

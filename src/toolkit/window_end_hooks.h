#pragma once

#include <functional>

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

}  // namespace toolkit

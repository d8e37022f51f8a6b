#pragma once

#include <functional>

#include "toolkit/window_handle.h"

// Timers on a window, with an id and a routine. Setting an id that is already running
// replaces it (counting starts afresh); the window's timers stop when it is destroyed.
namespace toolkit {

using WindowTimerRoutine = std::function<void(WindowHandle window, unsigned id)>;

bool SetWindowTimer(WindowHandle window, unsigned id, int milliseconds,
                    WindowTimerRoutine routine);
bool KillWindowTimer(WindowHandle window, unsigned id);

// Milliseconds left before a running timer fires next; -1 when the timer is not running.
int WindowTimerRemaining(WindowHandle window, unsigned id);

}  // namespace toolkit

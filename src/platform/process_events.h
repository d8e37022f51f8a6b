#pragma once

namespace platform {

// A routine that runs the pending window messages of the calling thread and tells whether the
// caller should go on waiting: false once the program is ending, so a transfer the window
// thread waits on is abandoned at once instead of holding the end up. The GUI toolkit
// installs it; this layer only calls it (it knows nothing of any GUI). The hook itself
// decides what to do on threads that have no windows.
using ProcessEventsHook = bool (*)();

// Installs the hook (nullptr removes it) and returns the one installed before.
ProcessEventsHook SetProcessEventsHook(ProcessEventsHook hook);

// Runs the installed hook, if any; false when the caller should give up waiting (true when no
// hook is installed).
bool RunProcessEvents();

}  // namespace platform

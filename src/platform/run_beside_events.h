#pragma once

#include <functional>

namespace platform {

// Runs `work` on a helper thread and returns once it has finished. Meanwhile the calling
// thread runs the process-events hook at least every 10 ms, so work that takes long leaves
// the windows answering when the caller is the window thread. Handlers that run meanwhile may
// call in again; `work` must only use what stays alive and unchanged until this returns (the
// caller's locals are fine). An exception from `work` is thrown again here. When no thread can
// be made, `work` runs on the calling thread.
void RunWhileProcessingEvents(const std::function<void()>& work);

}  // namespace platform

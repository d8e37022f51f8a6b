#include "toolkit/window_end_hooks.h"

#include <cstddef>
#include <utility>
#include <vector>

namespace toolkit {
namespace {

std::vector<WindowEndRoutine>& Routines() {
    // Never destroyed: a window that ends while the program exits still finds the list.
    static auto* routines = new std::vector<WindowEndRoutine>;
    return *routines;
}

}  // namespace

WindowEndHook::WindowEndHook(WindowEndRoutine routine) {
    Routines().push_back(std::move(routine));
}

void RunWindowEndHooks(WindowHandle window, WindowEnd end) {
    // By index and by copy: a routine may make another module keep something for the first
    // time, and that module's registration would move the list under a running routine.
    for (std::size_t i = 0; i < Routines().size(); ++i) {
        const WindowEndRoutine routine = Routines()[i];
        routine(window, end);
    }
}

}  // namespace toolkit

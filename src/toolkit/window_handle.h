#pragma once

#include <cstdint>

namespace toolkit {

// A top-level window as the desktop layer keys on it: Window::Handle(), the same number for the
// window's whole life.
using WindowHandle = std::uintptr_t;

}  // namespace toolkit

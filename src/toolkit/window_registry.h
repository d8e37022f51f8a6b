#pragma once

#include <functional>

#include "toolkit/window_handle.h"

class QWidget;

// Inside the toolkit: the live top-level windows by handle. Used on the window thread only.
namespace toolkit {

class Window;

Window* FindWindow(WindowHandle handle);
// The live window's widget; nullptr for a handle that is not a live window.
QWidget* WidgetOf(WindowHandle handle);
void ForEachWindow(const std::function<void(Window&)>& visit);
void RegisterWindow(Window& window);
void UnregisterWindow(Window& window);

}  // namespace toolkit

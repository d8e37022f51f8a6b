#pragma once

#include "toolkit/picture_box.h"
#include "toolkit/timer.h"
#include "toolkit/window.h"
#include "toolkit/window_handle.h"

namespace desktop {

class CommandMenu;

// A small always-on-top square that gives the program's commands without the main window.
// Dragged against the top of the screen it folds into a 3-pixel strip that opens while the
// mouse moves over it.
class FloatWindow {
public:
    // `commands` gives the menu its right button pops up.
    FloatWindow(toolkit::Window& main_window, CommandMenu& commands);

    // Created event.
    void SetUpFloatWindow();
    void MakeLayered(std::uint32_t flags);
    void SetRoundRegion(toolkit::WindowHandle window, int width, int height, int corner_width,
                        int corner_height);

    // Event routines.
    void DockFloatWindow();
    void ExpandFloatWindow();
    void ToggleMainWindow();
    void ShowFloatMenu();

    toolkit::Window window;
    toolkit::PictureBox 图片框2;
    toolkit::Timer 时钟1;

private:
    toolkit::Window& main_window_;
    CommandMenu& commands_;
};

}  // namespace desktop

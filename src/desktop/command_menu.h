#pragma once

#include <functional>

#include "toolkit/popup_menu.h"

namespace toolkit {
class Window;
}

namespace desktop {

// What the commands do beyond the menus; the program binds them to the windows' own handlers.
struct CommandTargets {
    std::function<void()> show_main_window;       // shows it centred
    std::function<void()> hide_main_window;       // minimises and hides it
    std::function<void(int page)> open_tab_page;  // shows, focuses, selects the page
    std::function<void(bool visible)> set_float_window_visible;
    std::function<void()> end_program;
};

// The program's commands, shown in two menus: the main window's (popped up from the tray icon)
// and the floating window's. One table builds both, and every command sets its show/hide pair
// in both, so the two menus cannot drift apart. The tray icon and the floating window call in
// here; the windows themselves know nothing of the menus.
class CommandMenu {
public:
    CommandMenu(const toolkit::Window& main_window, CommandTargets targets);

    // Each menu offers to show the main window or to hide it as the window is when it opens.
    void PopUpMainMenu();
    void PopUpFloatMenu();

    // The commands: the items' handlers.
    void ShowMainWindow();
    void HideMainWindow();
    void OpenTabPage(int page);
    void ShowFloatWindow();
    void HideFloatWindow();
    void EndProgram();

    toolkit::PopupMenu main_menu;
    toolkit::PopupMenu float_menu;

private:
    void PopUp(toolkit::PopupMenu& menu);

    const toolkit::Window& main_window_;
    CommandTargets targets_;
};

}  // namespace desktop

#pragma once

// The items of the program's command menu, in the order the menu shows them; the command
// table (command_menu.cpp) is checked against this order when it compiles.
namespace desktop {

enum MenuItem {
    kShowMainWindowItem = 0,
    kHideMainWindowItem,
    kTransferPageItem,
    kLinePageItem,
    kStationPageItem,
    kShowFloatWindowItem,
    kHideFloatWindowItem,
    kAboutItem,
    kExitItem,
    kMenuItemCount,
};

// Tab pages of the main window's tab control.
enum TabPage { kTransferPage = 0, kLinePage = 1, kStationPage = 2, kAboutPage = 3 };

}  // namespace desktop

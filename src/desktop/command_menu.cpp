#include "desktop/command_menu.h"

#include <utility>

#include "desktop/menu_items.h"
#include "toolkit/window.h"

namespace desktop {
namespace {

struct Command {
    MenuItem item;
    const char* caption;
    const char* float_caption;  // where the floating window's menu words it otherwise
    void (*run)(CommandMenu& commands);
};

// The main window's hide item repeats the show item's access key: the two are never offered
// at once, and the caption is the one users know.
constexpr Command kCommands[] = {
    {kShowMainWindowItem, "显示主窗口(&S)", nullptr,
     [](CommandMenu& commands) { commands.ShowMainWindow(); }},
    {kHideMainWindowItem, "隐藏主窗口(&S)", "隐藏主窗口(&H)",
     [](CommandMenu& commands) { commands.HideMainWindow(); }},
    {kTransferPageItem, "站点换乘查询", nullptr,
     [](CommandMenu& commands) { commands.OpenTabPage(kTransferPage); }},
    {kLinePageItem, "公交线路查询", nullptr,
     [](CommandMenu& commands) { commands.OpenTabPage(kLinePage); }},
    {kStationPageItem, "公交站点查询", nullptr,
     [](CommandMenu& commands) { commands.OpenTabPage(kStationPage); }},
    {kShowFloatWindowItem, "显示悬浮窗", nullptr,
     [](CommandMenu& commands) { commands.ShowFloatWindow(); }},
    {kHideFloatWindowItem, "隐藏悬浮窗", nullptr,
     [](CommandMenu& commands) { commands.HideFloatWindow(); }},
    {kAboutItem, "关于(&A)", nullptr,
     [](CommandMenu& commands) { commands.OpenTabPage(kAboutPage); }},
    {kExitItem, "退出(&E)", nullptr, [](CommandMenu& commands) { commands.EndProgram(); }},
};

// A menu numbers its items in the order they are added, and the rest of the program knows
// them by MenuItem.
constexpr bool InMenuItemOrder() {
    int index = 0;
    for (const Command& command : kCommands) {
        if (command.item != index++) return false;
    }
    return index == kMenuItemCount;
}
static_assert(InMenuItemOrder(), "the command table must list the items in MenuItem order");

// A show item and its hide twin: the menu offers the one that changes the window.
struct ItemPair {
    MenuItem show_item;
    MenuItem hide_item;
};
constexpr ItemPair kMainWindowPair{kShowMainWindowItem, kHideMainWindowItem};
constexpr ItemPair kFloatWindowPair{kShowFloatWindowItem, kHideFloatWindowItem};

void OfferPair(toolkit::PopupMenu& menu, ItemPair pair, bool window_shown) {
    menu.SetItemVisible(pair.show_item, !window_shown);
    menu.SetItemVisible(pair.hide_item, window_shown);
}

void OfferPairInBoth(CommandMenu& commands, ItemPair pair, bool window_shown) {
    OfferPair(commands.main_menu, pair, window_shown);
    OfferPair(commands.float_menu, pair, window_shown);
}

}  // namespace

CommandMenu::CommandMenu(const toolkit::Window& main_window, CommandTargets targets)
    : main_window_(main_window), targets_(std::move(targets)) {
    for (const Command& command : kCommands) {
        const auto handler = [this, run = command.run] { run(*this); };
        main_menu.AddItem(command.caption, handler);
        float_menu.AddItem(command.float_caption ? command.float_caption : command.caption,
                           handler);
    }
    // The floating window starts shown. The main window's pair is set as each menu opens; until
    // then the main window's menu keeps both items.
    OfferPairInBoth(*this, kFloatWindowPair, true);
    OfferPair(float_menu, kMainWindowPair, false);
}

void CommandMenu::PopUpMainMenu() { PopUp(main_menu); }

void CommandMenu::PopUpFloatMenu() { PopUp(float_menu); }

void CommandMenu::PopUp(toolkit::PopupMenu& menu) {
    OfferPair(menu, kMainWindowPair, main_window_.Visible());
    menu.PopUpAtMouse();
}

void CommandMenu::ShowMainWindow() {
    OfferPairInBoth(*this, kMainWindowPair, true);
    if (targets_.show_main_window) targets_.show_main_window();
}

void CommandMenu::HideMainWindow() {
    OfferPairInBoth(*this, kMainWindowPair, false);
    if (targets_.hide_main_window) targets_.hide_main_window();
}

void CommandMenu::OpenTabPage(int page) {
    OfferPairInBoth(*this, kMainWindowPair, true);
    if (targets_.open_tab_page) targets_.open_tab_page(page);
}

void CommandMenu::ShowFloatWindow() {
    OfferPairInBoth(*this, kFloatWindowPair, true);
    if (targets_.set_float_window_visible) targets_.set_float_window_visible(true);
}

void CommandMenu::HideFloatWindow() {
    OfferPairInBoth(*this, kFloatWindowPair, false);
    if (targets_.set_float_window_visible) targets_.set_float_window_visible(false);
}

void CommandMenu::EndProgram() {
    if (targets_.end_program) targets_.end_program();
}

}  // namespace desktop

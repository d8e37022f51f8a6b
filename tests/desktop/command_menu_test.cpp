// The command menu on its own: both menus built from the one table, what each item runs, and
// every command setting its show/hide pair in both menus. Popping the menus up is tried where
// the tray icon and the floating window do it.
#include "desktop/command_menu.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "desktop/menu_items.h"
#include "toolkit/window.h"

namespace {

using desktop::CommandMenu;
using Calls = std::vector<std::string>;

// One row per menu item: its id, its caption in each menu, whether each menu shows it before any
// command runs, and the call it must make.
struct Item {
    int item;
    const char* main_caption;
    const char* float_caption;
    bool first_in_main, first_in_float;  // shown before any command has run
    const char* runs;                    // the target it calls, as RecordingTargets names it
};

// Every item must be listed, since the test compares the table's length with each menu's item
// count. The menus differ only on hiding the main window: its caption's access key, and the
// floating menu starting with it hidden. Showing the floating window starts hidden in both.
const Item kItems[] = {
    {desktop::kShowMainWindowItem, "显示主窗口(&S)", "显示主窗口(&S)", true, true, "show main"},
    {desktop::kHideMainWindowItem, "隐藏主窗口(&S)", "隐藏主窗口(&H)", true, false, "hide main"},
    {desktop::kTransferPageItem, "站点换乘查询", "站点换乘查询", true, true, "page 0"},
    {desktop::kLinePageItem, "公交线路查询", "公交线路查询", true, true, "page 1"},
    {desktop::kStationPageItem, "公交站点查询", "公交站点查询", true, true, "page 2"},
    {desktop::kShowFloatWindowItem, "显示悬浮窗", "显示悬浮窗", false, false, "float true"},
    {desktop::kHideFloatWindowItem, "隐藏悬浮窗", "隐藏悬浮窗", true, true, "float false"},
    {desktop::kAboutItem, "关于(&A)", "关于(&A)", true, true, "page 3"},
    {desktop::kExitItem, "退出(&E)", "退出(&E)", true, true, "end"},
};

class CommandMenuTest : public ::testing::Test {
protected:
    // The lambdas are given positionally, so they must follow CommandTargets's member order; each
    // records a name, with its argument where it has one, to match the runs column.
    desktop::CommandTargets RecordingTargets() {
        return {
            [this] { calls_.push_back("show main"); },
            [this] { calls_.push_back("hide main"); },
            [this](int page) { calls_.push_back("page " + std::to_string(page)); },
            [this](bool visible) { calls_.push_back(visible ? "float true" : "float false"); },
            [this] { calls_.push_back("end"); },
        };
    }

    // floating selects which caption and first-visibility columns of kItems apply to this menu.
    struct Menu {
        const char* name;
        toolkit::PopupMenu& menu;
        bool floating;
    };
    std::vector<Menu> Menus() {
        return {{"main", commands_.main_menu, false}, {"float", commands_.float_menu, true}};
    }

    Calls calls_;
    toolkit::Window main_window_{toolkit::WindowStyle()};
    // calls_ is declared first, so it exists before the recording lambdas can run.
    CommandMenu commands_{main_window_, RecordingTargets()};
};

TEST_F(CommandMenuTest, BothMenusShowTheItemsInOrderWithTheirCaptions) {
    for (const Menu& m : Menus()) {
        ASSERT_EQ(m.menu.ItemCount(), static_cast<int>(std::size(kItems))) << m.name;
        for (const Item& item : kItems) {
            EXPECT_EQ(m.menu.ItemCaption(item.item),
                      m.floating ? item.float_caption : item.main_caption)
                << m.name << " " << item.item;
            EXPECT_EQ(m.menu.ItemVisible(item.item),
                      m.floating ? item.first_in_float : item.first_in_main)
                << m.name << " " << item.main_caption;
        }
    }
}

TEST_F(CommandMenuTest, EachItemOfEitherMenuRunsItsOwnCommand) {
    for (const Menu& m : Menus()) {
        for (const Item& item : kItems) {
            m.menu.SetItemVisible(item.item, true);  // a hidden item cannot be chosen
            calls_.clear();
            m.menu.Choose(item.item);
            // Exactly one call per choice: a choice that also ran another command would fail here.
            EXPECT_EQ(calls_, Calls{item.runs}) << m.name << " " << item.main_caption;
        }
    }
}

// Whichever menu a command comes from, both menus then offer the other item of its pair.
TEST_F(CommandMenuTest, EveryCommandOffersTheOtherItemOfItsPairInBothMenus) {
    // offered must be visible and withdrawn hidden in both menus after run.
    struct Step {
        const char* name;
        void (*run)(CommandMenu&);
        int offered, withdrawn;
    };
    using desktop::kHideFloatWindowItem, desktop::kHideMainWindowItem,
        desktop::kShowFloatWindowItem, desktop::kShowMainWindowItem;
    // Steps run in order on the one CommandMenu, each from the state the previous left. Opening
    // the line page shows the main window, so hiding it becomes the offered item, just as after
    // show main.
    const Step steps[] = {
        {"hide main", [](CommandMenu& c) { c.HideMainWindow(); }, kShowMainWindowItem,
         kHideMainWindowItem},
        {"show main", [](CommandMenu& c) { c.ShowMainWindow(); }, kHideMainWindowItem,
         kShowMainWindowItem},
        {"hide main again", [](CommandMenu& c) { c.HideMainWindow(); }, kShowMainWindowItem,
         kHideMainWindowItem},
        {"line page", [](CommandMenu& c) { c.OpenTabPage(desktop::kLinePage); },
         kHideMainWindowItem, kShowMainWindowItem},
        {"hide float", [](CommandMenu& c) { c.HideFloatWindow(); }, kShowFloatWindowItem,
         kHideFloatWindowItem},
        {"show float", [](CommandMenu& c) { c.ShowFloatWindow(); }, kHideFloatWindowItem,
         kShowFloatWindowItem},
    };
    for (const Step& step : steps) {
        step.run(commands_);
        for (const Menu& m : Menus()) {
            EXPECT_TRUE(m.menu.ItemVisible(step.offered)) << step.name << " in " << m.name;
            EXPECT_FALSE(m.menu.ItemVisible(step.withdrawn)) << step.name << " in " << m.name;
        }
    }
}

}  // namespace

// The floating window of a started program: its shape and place, folding against the top of
// the screen, its menu, and both menus staying in step.
#include "desktop/float_window.h"

#include <gtest/gtest.h>

#include <QRegion>
#include <QWidget>

#include "app/program.h"
#include "desktop/command_menu.h"
#include "desktop/menu_items.h"
#include "support/maker_site.h"
#include "support/temp_dir.h"
#include "support/widget_test.h"
#include "toolkit/system_metrics.h"
#include "toolkit/window_regions.h"
#include "toolkit/window_style.h"

namespace {

using desktop::kHideFloatWindowItem;
using desktop::kHideMainWindowItem;
using desktop::kShowFloatWindowItem;
using desktop::kShowMainWindowItem;

// Starts a whole program against the local maker site with every question answered no. Each test
// therefore begins from the started state, in which start-up has hidden the main window and shown
// the floating one.
class FloatWindowTest : public ::testing::Test {
protected:
    FloatWindowTest() {
        app::ProgramSetup setup;
        setup.store_directory = dir_.gbk();
        setup.addresses = maker_site_.Addresses();
        setup.answer_questions = [](const std::string&, const std::string&) { return false; };
        // Members are destroyed in reverse order of declaration, so program_ ends before
        // maker_site_ and the store directory dir_ go away.
        program_ = std::make_unique<app::Program>(testsupport::App(), setup);
        program_->Start();
    }

    app::MainWindow& w() { return program_->main_window(); }
    desktop::FloatWindow& f() { return program_->float_window(); }
    // The native handle is what the toolkit's region, style and opacity queries take.
    toolkit::WindowHandle handle() { return f().window.Handle(); }
    toolkit::PopupMenu& main_menu() { return program_->command_menu().main_menu; }
    toolkit::PopupMenu& float_menu() { return program_->command_menu().float_menu; }

    // Both menus show the same pairs.
    void ExpectMenusAgree(const char* after) {
        // Each of the four show/hide items must be visible in the main menu exactly when it is
        // visible in the float menu; `after` names the step in any failure message.
        for (int item : {kShowMainWindowItem, kHideMainWindowItem, kShowFloatWindowItem,
                         kHideFloatWindowItem}) {
            EXPECT_EQ(main_menu().ItemVisible(item), float_menu().ItemVisible(item))
                << "item " << item << " after " << after;
        }
        // Only the main menu is checked against visibility; the agreement checked above carries
        // the same rule over to the float menu.
        EXPECT_EQ(main_menu().ItemVisible(kShowMainWindowItem), !w().window.Visible()) << after;
        EXPECT_EQ(main_menu().ItemVisible(kShowFloatWindowItem), !f().window.Visible()) << after;
    }

    testsupport::TempDir dir_;
    testsupport::MakerSite maker_site_;
    std::unique_ptr<app::Program> program_;
};

TEST_F(FloatWindowTest, StartsAsARoundedTranslucentSquareOnTopAtItsPlace) {
    desktop::FloatWindow& fw = f();
    EXPECT_TRUE(fw.window.Visible());
    EXPECT_EQ(fw.window.Width(), 40);
    EXPECT_EQ(fw.window.Height(), 40);
    // The suite's screen is 1024 x 768.
    ASSERT_EQ(toolkit::GetSystemMetrics(toolkit::kSmCxScreen), 1024);
    ASSERT_EQ(toolkit::GetSystemMetrics(toolkit::kSmCyScreen), 768);
    // The expected place is fixed numbers for this screen size, so a suite screen of another size
    // fails the asserts above before these checks run.
    EXPECT_EQ(fw.window.Left(), 819);
    EXPECT_EQ(fw.window.Top(), 153);
    EXPECT_TRUE(fw.window.AlwaysOnTop());
    // The extended style must equal the layered bit alone, not merely contain it; opacity 200 of
    // 255 is about 0.784, and a tolerance of 0.01 is allowed.
    EXPECT_EQ(toolkit::WindowExtendedStyle(handle()), toolkit::kWsExLayered);
    EXPECT_NEAR(toolkit::WindowOpacity(handle()), 200.0 / 255.0, 0.01);
    const toolkit::RegionShape region = toolkit::WindowRegion(handle());
    EXPECT_TRUE(region.set);
    EXPECT_EQ(region.width, 40);
    EXPECT_EQ(region.height, 40);
    EXPECT_EQ(region.corner_width, 5);
    EXPECT_EQ(region.corner_height, 5);
    EXPECT_TRUE(fw.图片框2.HasPicture());
    // A 50-pixel picture placed at -5 hangs 5 pixels over each side of the 40-pixel window: it
    // runs from -5 + 50 = 45, which is 40 + 5.
    EXPECT_EQ(fw.图片框2.Left(), -5);
    EXPECT_EQ(fw.图片框2.Width(), 50);
    EXPECT_EQ(fw.时钟1.Period(), 1000);
    EXPECT_TRUE(fw.时钟1.Running());
}

TEST_F(FloatWindowTest, FoldsAtTheTopPeeksOnMouseMoveAndRoundsAgainWhenDraggedDown) {
    desktop::FloatWindow& fw = f();
    fw.window.Move(300, 0);
    // At Top 0 docking folds the window to a 3-pixel strip, while its region stays 40 high with
    // square corners (corner_width 0).
    fw.DockFloatWindow();
    EXPECT_EQ(fw.window.Height(), 3);
    toolkit::RegionShape region = toolkit::WindowRegion(handle());
    EXPECT_EQ(region.height, 40);
    EXPECT_EQ(region.corner_width, 0);

    // Expanding at the top brings back the full height, but the corners stay square as long as the
    // window touches the edge.
    fw.ExpandFloatWindow();  // the mouse moves over the strip
    EXPECT_EQ(fw.window.Height(), 40);
    EXPECT_EQ(toolkit::WindowRegion(handle()).corner_width, 0);

    fw.DockFloatWindow();  // the next tick folds it again
    EXPECT_EQ(fw.window.Height(), 3);

    // Once moved down to 120, docking unfolds the window and restores the 5 x 5 corners without
    // shifting its place.
    fw.window.Move(300, 120);
    fw.DockFloatWindow();
    EXPECT_EQ(fw.window.Height(), 40);
    region = toolkit::WindowRegion(handle());
    EXPECT_EQ(region.corner_width, 5);
    EXPECT_EQ(region.corner_height, 5);
    EXPECT_EQ(fw.window.Left(), 300);
    EXPECT_EQ(fw.window.Top(), 120);
}

// Dragged above the top edge, it folds into a strip along the edge, where the mouse finds it.
TEST_F(FloatWindowTest, FoldsOnTheScreenWhenDraggedAboveItsTop) {
    desktop::FloatWindow& fw = f();
    // Seven pixels above the screen: docking pulls Top back to 0 so that the strip stays
    // reachable, and expanding keeps it there.
    fw.window.Move(300, -7);
    fw.DockFloatWindow();
    EXPECT_EQ(fw.window.Top(), 0);
    EXPECT_EQ(fw.window.Height(), 3);
    fw.ExpandFloatWindow();
    EXPECT_EQ(fw.window.Top(), 0);
    EXPECT_EQ(fw.window.Height(), 40);
}

TEST_F(FloatWindowTest, IsShownWithoutTakingTheFocus) {
    // Both the attribute and the window flag are required. After a hide and show, RunEventsUntil
    // returning false means the window never became active within 300 ms.
    EXPECT_TRUE(f().window.widget()->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(f().window.widget()->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    f().window.SetVisible(false);
    f().window.SetVisible(true);
    EXPECT_FALSE(testsupport::RunEventsUntil([&] { return f().window.IsActive(); },
                                             std::chrono::milliseconds(300)));
}

// Each corner of a 5 x 5 round rectangle loses two pixels of its edge row and one of the next.
TEST_F(FloatWindowTest, RoundedCornersCutAsARoundRectangleRegion) {
    const QRegion mask = f().window.widget()->mask();
    struct Pixel {
        int x, y;
        bool kept;
    };
    // Top-left corner: row 0 loses x 0 and 1, row 1 loses x 0, and row 2 keeps x 0. The top-right
    // corner mirrors this at x 39 and 38. Only some pixels of the bottom corners are checked, and
    // the middles of the top and bottom edges must stay whole.
    const Pixel pixels[] = {{0, 0, false},  {1, 0, false},  {2, 0, true},   {0, 1, false},
                            {1, 1, true},   {0, 2, true},   {39, 0, false}, {38, 0, false},
                            {37, 0, true},  {39, 1, false}, {38, 1, true},  {0, 39, false},
                            {1, 39, false}, {0, 38, false}, {39, 39, false}, {38, 38, true},
                            {20, 0, true},  {20, 39, true}};
    for (const Pixel& p : pixels) EXPECT_EQ(mask.contains(QPoint(p.x, p.y)), p.kept) << p.x << "," << p.y;
}

TEST_F(FloatWindowTest, TheTimerFoldsTheWindowWithinATick) {
    // Nothing here calls DockFloatWindow, so the fold can only come from the program's own timer,
    // which runs every 1000 ms.
    f().window.Move(200, -10);
    EXPECT_TRUE(testsupport::RunEventsUntil([&] { return f().window.Height() == 3; }));
}

TEST_F(FloatWindowTest, MenuPairFollowsTheMainWindowAndNeverOffersToShowItself) {
    desktop::FloatWindow& fw = f();
    ASSERT_FALSE(w().window.Visible());  // start-up hid it
    // The first pass runs with the main window hidden by start-up, the second after showing it.
    // Each ShowFloatMenu sets the items from the visibility at that moment.
    for (bool visible : {false, true}) {
        if (visible) w().window.SetVisible(true);
        fw.ShowFloatMenu();
        EXPECT_TRUE(float_menu().IsShown());
        EXPECT_EQ(float_menu().ItemVisible(kShowMainWindowItem), !visible);
        EXPECT_EQ(float_menu().ItemVisible(kHideMainWindowItem), visible);
        EXPECT_FALSE(float_menu().ItemVisible(kShowFloatWindowItem));
        float_menu().Close();
    }
}

TEST_F(FloatWindowTest, StationItemOpensTheMainWindowCentredOnItsPageWithFocus) {
    // Centring uses integer division; for example, a window 401 wide gives (1024 - 401) / 2 = 311.
    float_menu().Choose(desktop::kStationPageItem);
    EXPECT_TRUE(w().window.Visible());
    EXPECT_EQ(w().高级选择夹1.CurrentPage(), desktop::kStationPage);
    EXPECT_TRUE(testsupport::RunEventsUntil([&] { return w().window.IsActive(); }));
    const int left = w().window.Left();
    const int top = w().window.Top();
    EXPECT_EQ(left, (1024 - w().window.Width()) / 2);
    EXPECT_EQ(top, (768 - w().window.Height()) / 2);
    ExpectMenusAgree("station item");
}

TEST_F(FloatWindowTest, BothMenusAgreeAfterEveryShowAndHideAction) {
    struct Action {
        const char* name;
        toolkit::PopupMenu& menu;
        int item;
    };
    // Each show and hide item is chosen from both menus, with about in between, and the sequence
    // ends by showing the float window again. Agreement is checked after every single change.
    const Action actions[] = {
        {"float: show main", float_menu(), kShowMainWindowItem},
        {"float: hide main", float_menu(), kHideMainWindowItem},
        {"main: show main", main_menu(), kShowMainWindowItem},
        {"float: hide float", float_menu(), kHideFloatWindowItem},
        {"main: show float", main_menu(), kShowFloatWindowItem},
        {"main: hide main", main_menu(), kHideMainWindowItem},
        {"main: hide float", main_menu(), kHideFloatWindowItem},
        {"float: about", float_menu(), desktop::kAboutItem},
        {"main: show float", main_menu(), kShowFloatWindowItem},
    };
    for (const Action& action : actions) {
        // Menu items are chosen when shown; the float menu is set from visibility as it opens.
        if (&action.menu == &float_menu()) {
            f().ShowFloatMenu();
            float_menu().Close();
        }
        action.menu.Choose(action.item);
        ExpectMenusAgree(action.name);
    }
}

TEST_F(FloatWindowTest, DoubleClickTogglesTheMainWindow) {
    // The second toggle hides the window and leaves its state Minimised rather than Normal.
    f().ToggleMainWindow();
    EXPECT_TRUE(w().window.Visible());
    EXPECT_EQ(w().window.Left(), (1024 - w().window.Width()) / 2);
    f().ToggleMainWindow();
    EXPECT_FALSE(w().window.Visible());
    EXPECT_EQ(w().window.State(), toolkit::WindowState::Minimised);
}

}  // namespace

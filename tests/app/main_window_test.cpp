/*
 * Tests a MainWindow built on its own, outside a program, with an end routine that only counts its
 * calls in ends_. The checks cover its size, flags and centring, where each control stands, its
 * texts, hints and pages, and the about text. They also measure legibility and alignment from the
 * window's own drawn pixels, and check what hiding, showing, keys, focus and destroy do. Each test
 * gets a fresh window from the fixture, already loaded with a null argument.
 */
#include "app/main_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QImage>
#include <QPalette>
#include <QScrollBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <cmath>

#include "desktop/menu_items.h"
#include "support/widget_test.h"
#include "toolkit/colours.h"

namespace {

using app::MainWindow;
using testsupport::RunEventsUntil;

// Relative luminance as used for contrast ratios. Each sRGB channel is linearised (at or below
// 0.03928 by dividing by 12.92, above that by the 2.4 power curve) and then weighted 0.2126,
// 0.7152 and 0.0722. White gives 1 and black gives 0.
double Luminance(const QColor& colour) {
    auto channel = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

// The lighter luminance over the darker, each offset by 0.05, so argument order does not matter.
// Results range from 1 for equal colours to 21 for black on white (1.05 / 0.05).
double Contrast(const QColor& a, const QColor& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The mean row of the dark pixels of a widget's drawing between two rows, inset from the
// sides so that a box's frame and a list's arrow do not count.
double InkCentre(QWidget& widget, int from_row, int to_row) {
    const QImage image = widget.grab().toImage();
    double sum = 0;
    int count = 0;
    // Rows are clamped to the image. Three columns on the left and 24 on the right are skipped,
    // and a pixel counts as ink when its grey is below 160 of 255.
    for (int y = std::max(0, from_row); y < std::min(image.height(), to_row); ++y) {
        for (int x = 3; x < image.width() - 24; ++x) {
            if (qGray(image.pixel(x, y)) < 160) {
                sum += y;
                ++count;
            }
        }
    }
    // With no ink at all this gives -100, far from any real row, so the caller's comparison fails
    // instead of passing on an empty drawing.
    return count ? sum / count : -100;
}

class MainWindowTest : public ::testing::Test {
protected:
    // ends_ is declared before window_, so the counter is initialised before the window that may
    // call it. The window is loaded in the body, so each test starts from a loaded window.
    MainWindowTest() : window_([this] { ++ends_; }) { window_.Load(nullptr); }

    // Compares against the primary screen's available area using integer division, the same way
    // the window is expected to centre itself.
    bool IsCentred() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        return window_.window.Left() == area.x() + (area.width() - window_.window.Width()) / 2 &&
               window_.window.Top() == area.y() + (area.height() - window_.window.Height()) / 2;
    }

    int ends_ = 0;
    MainWindow window_;
};

TEST_F(MainWindowTest, WindowProperties) {
    EXPECT_EQ(window_.window.Caption(), "Kelvane － Tarnbay － 国庆版");
    EXPECT_EQ(window_.window.Width(), 401);
    EXPECT_EQ(window_.window.Height(), 422);
    EXPECT_TRUE(window_.window.Visible());
    EXPECT_TRUE(IsCentred());
    EXPECT_TRUE(window_.window.HasIcon());
    const Qt::WindowFlags flags = window_.window.widget()->windowFlags();
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    // Equal minimum and maximum sizes fix the window's size; together with the missing maximise
    // button, the window cannot be resized.
    EXPECT_EQ(window_.window.widget()->minimumSize(), window_.window.widget()->maximumSize());
}

TEST_F(MainWindowTest, ControlsStandWhereTheLayoutPutsThem) {
    struct Placed {
        const char* name;
        toolkit::Control& control;
        int left, top, width, height;
    };
    MainWindow& w = window_;
    // The three query pages repeat the same columns, 22, 80 and 192. 组合框9 and 组合框10 at 440 lie
    // past the 401-pixel width of the window.
    const Placed table[] = {
        {"标签10", w.标签10, 9, 21, 63, 67},        {"组合框_省", w.组合框_省, 57, 17, 152, 20},
        {"组合框_市", w.组合框_市, 57, 54, 152, 20}, {"设置城市", w.设置城市, 224, 26, 72, 30},
        {"更新", w.更新, 317, 26, 72, 30},           {"组合框9", w.组合框9, 440, 16, 160, 20},
        {"组合框10", w.组合框10, 440, 48, 160, 20},  {"画板1", w.画板1, 8, 76, 374, 18},
        {"标签11", w.标签11, 80, 1, 288, 22},        {"高级选择夹1", w.高级选择夹1, 5, 96, 384, 274},
        {"标签1", w.标签1, 22, 55, 64, 24},          {"编辑框1", w.编辑框1, 80, 55, 184, 20},
        {"标签2", w.标签2, 22, 94, 64, 24},          {"组合框1", w.组合框1, 80, 96, 99, 20},
        {"组合框2", w.组合框2, 192, 96, 160, 20},    {"标签3", w.标签3, 24, 136, 64, 24},
        {"编辑框2", w.编辑框2, 80, 136, 184, 20},    {"标签4", w.标签4, 22, 176, 64, 24},
        {"组合框3", w.组合框3, 80, 176, 99, 20},     {"组合框4", w.组合框4, 192, 176, 160, 20},
        {"换乘查询", w.换乘查询, 64, 224, 264, 32},  {"标签5", w.标签5, 22, 55, 64, 24},
        {"编辑框3", w.编辑框3, 80, 55, 184, 20},     {"标签6", w.标签6, 22, 94, 64, 24},
        {"组合框5", w.组合框5, 80, 96, 99, 20},      {"组合框6", w.组合框6, 192, 96, 160, 20},
        {"线路查询", w.线路查询, 60, 157, 264, 32},  {"标签7", w.标签7, 22, 55, 64, 24},
        {"编辑框4", w.编辑框4, 80, 55, 184, 20},     {"标签8", w.标签8, 22, 94, 64, 24},
        {"组合框7", w.组合框7, 80, 96, 99, 20},      {"组合框8", w.组合框8, 192, 96, 160, 20},
        {"站点查询", w.站点查询, 60, 157, 264, 32},  {"关于", w.关于, 5, 34, 377, 238},
    };
    for (const Placed& p : table) {
        EXPECT_EQ(p.control.Left(), p.left) << p.name;
        EXPECT_EQ(p.control.Top(), p.top) << p.name;
        EXPECT_EQ(p.control.Width(), p.width) << p.name;
        EXPECT_EQ(p.control.Height(), p.height) << p.name;
    }
    // The status bar sits 20 pixels above the bottom edge and spans the full width; its own height
    // is not checked.
    EXPECT_EQ(w.状态条1.Top(), w.window.widget()->height() - 20);
    EXPECT_EQ(w.状态条1.Width(), w.window.widget()->width());
}

TEST_F(MainWindowTest, TextsHintsAndPages) {
    MainWindow& w = window_;
    // The blank CRLF lines push 市名称 down to its list, so one label serves both boxes.
    EXPECT_EQ(w.标签10.Text(), "省名称：\r\n\r\n\r\n市名称：");
    EXPECT_EQ(w.标签11.Text(), "广告标签");
    EXPECT_FALSE(w.画板1.Visible());
    EXPECT_EQ(w.换乘查询.Text(), "换乘查询");
    struct Hint {
        toolkit::EditBox& box;
        const char* text;
    };
    for (const Hint& hint : {Hint{w.编辑框1, "请输入起点(如:永定门)"}, Hint{w.编辑框2, "请输入终点(如:奥体中心)"},
                             Hint{w.编辑框3, "请输入线路(如:11路)"}, Hint{w.编辑框4, "请输入站点(如:天安门)"}}) {
        EXPECT_EQ(hint.box.Text(), hint.text);
        EXPECT_EQ(hint.box.TextColour(), toolkit::kGrey);
    }
    const char* captions[] = {"站点换乘", "公交线路", "公交站点", "关于"};
    ASSERT_EQ(w.高级选择夹1.PageCount(), 4);
    for (int page = 0; page < 4; ++page) EXPECT_EQ(w.高级选择夹1.PageCaption(page), captions[page]);
    EXPECT_FALSE(w.关于.Enabled());
    // All three message timers start stopped, with a period of 0.
    for (toolkit::Timer* timer : {&w.消息显示时钟, &w.消息滑动时钟, &w.消息等待时钟}) {
        EXPECT_EQ(timer->Period(), 0);
    }
    // The working lists lie beyond the window's right edge, out of sight.
    EXPECT_GE(w.组合框9.Left(), w.window.widget()->width());
    EXPECT_GE(w.组合框10.Left(), w.window.widget()->width());
}

TEST_F(MainWindowTest, AboutTextHasNineteenLines) {
    const std::string text = app::AboutText();
    std::vector<std::string> lines;
    std::size_t from = 0;
    // The text is split on CRLF, and whatever follows the last separator becomes the final line. A
    // trailing CRLF would therefore add an empty line and break the count of 19.
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2) {
        lines.push_back(text.substr(from, at - from));
    }
    lines.push_back(text.substr(from));
    ASSERT_EQ(lines.size(), 19u);
    EXPECT_EQ(lines[5], std::string(18, ' ') + "出现法律后果与作者无关！");
    EXPECT_EQ(lines[10], std::string(5, ' ') + "预计更新：国庆节后将增加地铁与公交线路的合并查询方式");
    EXPECT_EQ(lines[14], std::string(41, ' ') + "版本：1.4.22");
    EXPECT_EQ(lines[15], std::string(62, '='));
    EXPECT_EQ(lines[17], std::string(43, ' ') + "Ostrel!");
    // Only the first 39 characters of the last line are compared: 32 spaces, then the scheme.
    EXPECT_EQ(lines[18].substr(0, 32 + 7), std::string(32, ' ') + "http://");
    EXPECT_EQ(window_.关于.Text(), text);
}

// Every line of the about text is inside its box, whose grey is one a person can read.
TEST_F(MainWindowTest, AboutTextFitsItsBoxReadably) {
    auto* box = qobject_cast<QTextEdit*>(window_.关于.widget());
    ASSERT_NE(box, nullptr);
    window_.高级选择夹1.SetCurrentPage(desktop::kAboutPage);
    // The page must actually be shown before the viewport has the sizes compared below, so the
    // test waits for the box to become visible.
    ASSERT_TRUE(RunEventsUntil([&] { return box->isVisible(); }));
    EXPECT_EQ(box->document()->blockCount(), 19);
    // Scroll bar maxima of 0 mean there is nothing to scroll in either direction.
    EXPECT_EQ(box->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(box->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(box->document()->size().height(), box->viewport()->height());
    EXPECT_LE(box->document()->idealWidth(), box->viewport()->width());
    const QPalette palette = box->palette();
    // The disabled colours are the ones used, because 关于 is disabled; 4.5 is the ratio the test
    // demands.
    const double contrast = Contrast(palette.color(QPalette::Disabled, QPalette::Text),
                                     palette.color(QPalette::Disabled, QPalette::Base));
    EXPECT_GE(contrast, 4.5);
}

// A caption's text stands at the height of the text in the box beside it, within the 2 pixels
// the layout itself has (标签2 stands 2 pixels above its list), and a little for the ink.
TEST_F(MainWindowTest, CaptionsLineUpWithTheirBoxes) {
    MainWindow& w = window_;
    // Each list gets an entry and selects it so that it draws text; an empty list has no ink, and
    // InkCentre would return -100 for it.
    for (toolkit::PickList* list : {&w.组合框_省, &w.组合框_市, &w.组合框1, &w.组合框3}) {
        list->AddEntry("选择起点分类");
        list->SetCurrentIndex(0);
    }
    struct Pair {
        const char* name;
        toolkit::Control& caption;
        int caption_top, caption_bottom;  // the rows of the caption's line to look at
        toolkit::Control& box;
    };
    // 标签10 appears twice, rows 0 to 20 for its first name and 30 to 67 for 市名称, because the one
    // label holds both captions.
    const Pair pairs[] = {
        {"标签1", w.标签1, 0, 24, w.编辑框1},   {"标签2", w.标签2, 0, 24, w.组合框1},
        {"标签3", w.标签3, 0, 24, w.编辑框2},   {"标签4", w.标签4, 0, 24, w.组合框3},
        {"省名称", w.标签10, 0, 20, w.组合框_省}, {"市名称", w.标签10, 30, 67, w.组合框_市},
    };
    for (const Pair& p : pairs) {
        const double caption = p.caption.Top() + InkCentre(*p.caption.widget(), p.caption_top, p.caption_bottom);
        // The box's ink is measured 3 pixels in from its top and bottom so that its frame does not
        // count; the caption and box may differ by at most 2.5 rows.
        const double box = p.box.Top() + InkCentre(*p.box.widget(), 3, p.box.Height() - 3);
        EXPECT_NEAR(caption, box, 2.5) << p.name;
    }
}

// The menus and their show/hide pairs are the command menu's (tests/desktop); these are what
// its commands do to this window.
TEST_F(MainWindowTest, MenuHandlersHideAndShowTheWindow) {
    window_.HideMainWindow();
    EXPECT_FALSE(window_.window.Visible());

    window_.ShowMainWindow();
    EXPECT_TRUE(window_.window.Visible());
    // Showing the window also brings its state back to Normal, not just its visibility.
    EXPECT_EQ(window_.window.State(), toolkit::WindowState::Normal);
}

TEST_F(MainWindowTest, CloseEscAndMinimiseHideWithoutEnding) {
    // A close request, Esc in an edit box and the minimise button all hide the window, and none of
    // them reaches the end routine.
    window_.window.RequestClose();
    EXPECT_FALSE(window_.window.Visible());
    window_.ShowMainWindow();
    QTest::keyClick(window_.编辑框1.widget(), Qt::Key_Escape);
    EXPECT_FALSE(window_.window.Visible());
    window_.ShowMainWindow();
    window_.window.SetState(toolkit::WindowState::Minimised);  // the minimise button
    EXPECT_FALSE(window_.window.Visible());
    EXPECT_EQ(ends_, 0);
    // Each hiding redraws the strip's heading, red from then on.
    const auto drawn = window_.画板1.DrawnTexts();
    ASSERT_FALSE(drawn.empty());
    EXPECT_EQ(drawn.back().text, "相关文章：");
    EXPECT_EQ(window_.画板1.TextColour(), toolkit::kRed);
}

TEST_F(MainWindowTest, AboutWhileHiddenShowsTheAboutPageCentred) {
    window_.HideMainWindow();
    // Moving the window off centre first proves that OpenTabPage itself centres it again.
    window_.window.Move(3, 3);
    window_.OpenTabPage(desktop::kAboutPage);
    EXPECT_TRUE(window_.window.Visible());
    EXPECT_EQ(window_.高级选择夹1.CurrentPage(), desktop::kAboutPage);
    EXPECT_TRUE(IsCentred());
    EXPECT_TRUE(RunEventsUntil([&] { return window_.window.IsActive(); }));
}

TEST_F(MainWindowTest, ShowWhileVisibleMovesBackToTheCentre) {
    window_.window.Move(7, 9);
    ASSERT_FALSE(IsCentred());
    window_.ShowMainWindow();
    EXPECT_TRUE(IsCentred());
}

TEST_F(MainWindowTest, EnterMovesTheFocusOn) {
    window_.OpenTabPage(desktop::kTransferPage);
    window_.编辑框1.Focus();
    ASSERT_TRUE(RunEventsUntil([&] { return window_.编辑框1.HasFocus(); }));
    int queries = 0;
    // on_click is replaced with a counter to show that Return moves the focus away without
    // starting a query.
    window_.换乘查询.on_click = [&] { ++queries; };
    QTest::keyClick(window_.编辑框1.widget(), Qt::Key_Return);
    EXPECT_FALSE(window_.编辑框1.HasFocus());
    EXPECT_EQ(queries, 0);
}

TEST_F(MainWindowTest, FocusDropsAlwaysOnTop) {
    window_.window.SetAlwaysOnTop(true);
    // Called directly here, instead of through a real focus event.
    window_.DropTopmostOnFocus();
    EXPECT_FALSE(window_.window.AlwaysOnTop());
}

// The window's end ends the program (the exit item is the command menu's).
TEST_F(MainWindowTest, DestroyEndsTheProgram) {
    // Destroy must call the end routine exactly once.
    window_.window.Destroy();
    EXPECT_EQ(ends_, 1);
}

}  // namespace

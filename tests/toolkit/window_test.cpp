/*
 * Tests toolkit::Window's life cycle and behaviour, plus the look Qt gives standard dialogs. Each
 * test builds its own window from FixedStyle and sets geometry, style and handlers before Load. It
 * then drives the window through its setters or through Qt events sent to widget(), and reads back
 * through the window's getters or the Qt widget itself. One test also goes through the
 * handle-keyed desktop helpers (timers, procedures, regions, notify icons) to check which
 * per-handle state outlives Destroy and which goes with the Window object.
 */
#include "toolkit/window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTest>

#include "support/widget_test.h"
#include "toolkit/notify_icon.h"
#include "toolkit/window_procedures.h"
#include "toolkit/window_regions.h"
#include "toolkit/window_style.h"
#include "toolkit/window_timers.h"

namespace {

using toolkit::Window;
using toolkit::WindowState;

// Every Window in these tests is built from this style: not resizable and with no maximise button.
toolkit::WindowStyle FixedStyle() {
    toolkit::WindowStyle style;
    style.resizable = false;
    style.maximise_button = false;
    return style;
}

TEST(Window, CreatedEventRunsBeforeShowingAndMayHide) {
    Window shown(FixedStyle());
    bool created = false;
    shown.on_created = [&] {
        created = true;
        EXPECT_FALSE(shown.Visible());
    };
    // Load runs on_created before the window is shown, so the handler sees it hidden; with no
    // handler asking otherwise, the window is visible afterwards.
    shown.Load();
    EXPECT_TRUE(created);
    EXPECT_TRUE(shown.Visible());

    Window hidden(FixedStyle());
    hidden.on_created = [&] { hidden.SetVisible(false); };
    hidden.Load();
    EXPECT_FALSE(hidden.Visible());

    // A show asked for by a handler that runs during the creation (a tray double click while
    // start-up downloads) comes at once; a later hide in the creation still takes.
    Window shown_early(FixedStyle());
    // This reads the Qt widget's own isVisible rather than Visible(), so it proves the widget was
    // really shown at once inside the handler, not merely flagged for later.
    bool visible_while_created = false;
    shown_early.on_created = [&] {
        shown_early.SetVisible(true);
        visible_while_created = shown_early.widget()->isVisible();
        shown_early.SetVisible(false);
    };
    shown_early.Load();
    EXPECT_TRUE(visible_while_created);
    EXPECT_FALSE(shown_early.Visible());
}

TEST(Window, OuterGeometryAndCaption) {
    Window window(FixedStyle());
    window.SetGeometry(10, 20, 401, 422);
    window.SetCaption("Kelvane － Tarnbay");
    window.Load();
    EXPECT_EQ(window.Width(), 401);
    EXPECT_EQ(window.Height(), 422);
    EXPECT_EQ(window.Caption(), "Kelvane － Tarnbay");
}

TEST(Window, StateSetWhileHiddenTakesEffectWhenShown) {
    Window window(FixedStyle());
    window.SetGeometry(0, 0, 200, 100);
    window.Load();
    window.SetVisible(false);
    window.SetState(WindowState::Minimised);
    window.SetVisible(true);
    // The widget is polled through the event loop rather than checked once, since it may only
    // report minimised after pending events are processed.
    EXPECT_TRUE(testsupport::RunEventsUntil([&] { return window.widget()->isMinimized(); }));
    EXPECT_EQ(window.State(), WindowState::Minimised);

    window.SetVisible(false);
    window.Move(0, 0);
    window.SetState(WindowState::Centred);
    // While hidden, Centred is only remembered: Left stays at the 0 set by Move until the window
    // is shown.
    EXPECT_EQ(window.Left(), 0);  // nothing moves while hidden
    window.SetVisible(true);
    // Centred is a request, not a lasting state; once it is carried out the window reads back as
    // Normal.
    EXPECT_EQ(window.State(), WindowState::Normal);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // For example, an available area starting at x 0 and 1920 wide gives a left of (1920 - 200) /
    // 2 = 860.
    EXPECT_EQ(window.Left(), area.x() + (area.width() - 200) / 2);
}

// Centring asked for before the first show is a place: minimising the hidden window (as the
// program does at the end of its start) does not cancel it.
TEST(Window, CentringBeforeTheFirstShowSurvivesAMinimiseWhileHidden) {
    Window window(FixedStyle());
    window.SetGeometry(0, 0, 200, 100);
    window.SetState(WindowState::Centred);
    window.on_created = [&] { window.SetVisible(false); };
    window.Load();
    window.SetState(WindowState::Minimised);
    EXPECT_EQ(window.State(), WindowState::Minimised);
    window.SetVisible(true);
    // Restoring after the show still lands at the centre asked for before Load, even though a
    // minimise came in between.
    window.SetState(WindowState::Normal);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.Left(), area.x() + (area.width() - 200) / 2);
    EXPECT_EQ(window.Top(), area.y() + (area.height() - 100) / 2);
    EXPECT_EQ(window.State(), WindowState::Normal);
}

TEST(Window, CentredMovesToTheScreenCentreAndReadsNormal) {
    Window window(FixedStyle());
    window.SetGeometry(0, 0, 200, 100);
    window.Load();
    window.SetState(WindowState::Minimised);
    window.SetState(WindowState::Centred);
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(window.Left(), area.x() + (area.width() - 200) / 2);
    EXPECT_EQ(window.Top(), area.y() + (area.height() - 100) / 2);
    EXPECT_EQ(window.State(), WindowState::Normal);
}

TEST(Window, MinimisingRaisesThePositionEvent) {
    Window window(FixedStyle());
    window.Load();
    bool minimised_seen = false;
    // The handler checks State at the moment the event fires, so the test passes only if the
    // minimised state is already set when on_moved is raised.
    window.on_moved = [&] { minimised_seen = window.State() == WindowState::Minimised; };
    window.SetState(WindowState::Minimised);
    EXPECT_TRUE(minimised_seen);
}

TEST(Window, CloseRequestMayBeRefused) {
    Window window(FixedStyle());
    int requests = 0;
    window.on_close_request = [&] {
        ++requests;
        return false;
    };
    window.Load();
    window.RequestClose();
    // Escape goes through the same refusable close request as RequestClose, which is why two
    // requests are counted and the window stays shown.
    QTest::keyClick(window.widget(), Qt::Key_Escape);
    EXPECT_EQ(requests, 2);
    EXPECT_TRUE(window.Visible());

    window.on_close_request = [] { return true; };
    window.RequestClose();
    EXPECT_FALSE(window.Visible());
}

TEST(Window, AlwaysOnTopKeepsTheWindowShown) {
    Window window(FixedStyle());
    window.Load();
    window.SetAlwaysOnTop(true);
    EXPECT_TRUE(window.AlwaysOnTop());
    EXPECT_TRUE(window.Visible());
    window.SetAlwaysOnTop(false);
    EXPECT_FALSE(window.AlwaysOnTop());
}

TEST(Window, DestroyRaisesTheEventOnce) {
    Window window(FixedStyle());
    int destroyed = 0;
    window.on_destroyed = [&] { ++destroyed; };
    window.Load();
    window.Destroy();
    // The second Destroy finds the window already unloaded and raises no event, keeping the count
    // at 1.
    window.Destroy();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(window.Loaded());
    window.Load();  // a destroyed window can be loaded again
    EXPECT_TRUE(window.Visible());
}

// What the desktop layer keeps for a window: timers stop when it is destroyed, the rest stays for
// a later load; all of it goes with the window object, so a window made later at the same
// address starts afresh.
TEST(Window, DestroyStopsTimersAndDeletionForgetsWhatWasKept) {
    using namespace toolkit;
    // The procedure set below answers this message number with 42 and every other message with 0.
    constexpr unsigned kAsk = 0x8001;
    WindowHandle handle = 0;
    {
        Window window(FixedStyle());
        window.Load();
        handle = window.Handle();
        // Timer 7 has a 60000 ms interval; after Destroy, the test expects WindowTimerRemaining to
        // report -1 for it.
        ASSERT_TRUE(SetWindowTimer(handle, 7, 60000, {}));
        SetWindowProcedure(handle, [](WindowHandle, unsigned message, std::uintptr_t,
                                      std::intptr_t) -> MessageResult {
            return message == kAsk ? 42 : 0;
        });
        SetWindowExtendedStyle(handle, kWsExLayered);
        ASSERT_TRUE(SetRoundRectRegion(handle, 50, 40, 5, 5));
        NotifyIconData icon;
        icon.hWnd = handle;
        icon.uID = 1;
        ASSERT_TRUE(ShellNotifyIcon(kNimAdd, icon));

        window.Destroy();
        EXPECT_EQ(WindowTimerRemaining(handle, 7), -1);
        // The procedure, extended style and notify icon registered on the handle still answer
        // after Destroy, so a later Load can find them.
        EXPECT_EQ(SendWindowMessage(handle, kAsk, 0, 0), 42);
        EXPECT_EQ(WindowExtendedStyle(handle), kWsExLayered);
        EXPECT_TRUE(NotifyIconStateOf(handle, 1).exists);
    }
    // Once the Window object has left its scope, the same handle reads back as empty: no extended
    // style, no region and no icon.
    EXPECT_EQ(WindowExtendedStyle(handle), 0u);
    EXPECT_FALSE(WindowRegion(handle).set);
    EXPECT_FALSE(NotifyIconStateOf(handle, 1).exists);
}

TEST(Window, DragAnywhereMovesTheWindow) {
    Window window(FixedStyle());
    window.SetGeometry(100, 100, 120, 60);
    window.SetDragAnywhere(true);
    window.Load();
    QTest::mousePress(window.widget(), Qt::LeftButton, {}, QPoint(10, 10));
    QMouseEvent move(QEvent::MouseMove, QPointF(30, 40), window.widget()->mapToGlobal(QPointF(30, 40)),
                     Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(window.widget(), &move);
    QTest::mouseRelease(window.widget(), Qt::LeftButton, {}, QPoint(30, 40));
    // The pointer moved from (10, 10) to (30, 40), a shift of (20, 30), so the window goes from
    // (100, 100) to (120, 130).
    EXPECT_EQ(window.Left(), 120);
    EXPECT_EQ(window.Top(), 130);
}

// Qt's own buttons speak the program's language, and text is drawn at the layout's size.
TEST(Look, StandardButtonsAreChineseAndTextIsTwelvePixelsCJK) {
    QMessageBox box(QMessageBox::Question, "t", "q", QMessageBox::Yes | QMessageBox::No);
    // The streamed text prints the actual caption if the Yes button is not in Chinese.
    EXPECT_TRUE(box.button(QMessageBox::Yes)->text().startsWith(QString::fromUtf8(u8"是")))
        << box.button(QMessageBox::Yes)->text().toStdString();
    EXPECT_TRUE(box.button(QMessageBox::No)->text().startsWith(QString::fromUtf8(u8"否")));
    const QFont font = QApplication::font();
    EXPECT_EQ(font.pixelSize(), 12);
    // The family is checked through QFontInfo, which reports the font actually resolved rather
    // than the one requested.
    EXPECT_EQ(QFontInfo(font).family(), "WenQuanYi Micro Hei");
}

}  // namespace

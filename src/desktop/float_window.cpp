/*
 * Builds the floating square: a window without title bar, taskbar button or focus-taking, filled
 * by one picture. Once created, it is made translucent and round-cornered and placed 80% across
 * and 20% down the screen. A one-second timer docks it: at or above the screen's top edge it
 * shrinks to a 3-pixel strip, and below it regains its 40-pixel height. Mouse movement over the
 * window or its picture reopens the strip at once. A right press on the picture pops up the
 * floating menu through CommandMenu, and a left double-click shows or hides the main window.
 */
#include "desktop/float_window.h"

#include "desktop/command_menu.h"
#include "toolkit/system_metrics.h"
#include "toolkit/window_regions.h"
#include "toolkit/window_style.h"

namespace desktop {
namespace {

constexpr int kSide = 40;
constexpr int kFoldedHeight = 3;
constexpr int kCorner = 5;
constexpr std::uint8_t kAlpha = 200;
constexpr std::uint32_t kUnusedColourKey = 123456;
// The dock check runs once a second, so a dragged window folds or unfolds within that time.
constexpr int kDockPeriodMilliseconds = 1000;
constexpr int kPictureOverhang = 5;

toolkit::WindowStyle FloatWindowStyle() {
    toolkit::WindowStyle style;
    style.resizable = false;
    style.minimise_button = false;
    style.maximise_button = false;
    style.taskbar_button = false;
    style.title_bar = false;
    style.esc_requests_close = false;
    style.activate_when_shown = false;  // a click on it must not take the focus from the user's work
    return style;
}

}  // namespace

FloatWindow::FloatWindow(toolkit::Window& main_window, CommandMenu& commands)
    : window(FloatWindowStyle()),
      图片框2(window.widget()),
      main_window_(main_window),
      commands_(commands) {
    window.SetGeometry(50, 50, kSide, kSide);
    window.SetState(toolkit::WindowState::Centred);  // SetUpFloatWindow places it at once
    window.SetDragAnywhere(true);
    window.on_created = [this] { SetUpFloatWindow(); };
    window.on_mouse = [this](const toolkit::MouseEvent& event) {
        if (event.action == toolkit::MouseAction::Move) ExpandFloatWindow();
    };

    // The picture, 50 by 50 at (-5, -5), overhangs each edge of the 40-pixel square by 5 pixels.
    图片框2.SetGeometry(-kPictureOverhang, -kPictureOverhang, kSide + 2 * kPictureOverhang,
                        kSide + 2 * kPictureOverhang);
    图片框2.SetPictureFile(":/tarnbay/float.png");
    图片框2.on_mouse = [this](const toolkit::MouseEvent& event) {
        if (event.action == toolkit::MouseAction::Press &&
            event.button == toolkit::MouseButton::Right) {
            ShowFloatMenu();
        } else if (event.action == toolkit::MouseAction::DoubleClick &&
                   event.button == toolkit::MouseButton::Left) {
            ToggleMainWindow();
        } else if (event.action == toolkit::MouseAction::Move) {
            ExpandFloatWindow();
        }
    };

    时钟1.on_tick = [this] { DockFloatWindow(); };
    时钟1.SetPeriod(kDockPeriodMilliseconds);
}

void FloatWindow::SetUpFloatWindow() {
    MakeLayered(toolkit::kLwaAlpha);
    window.SetAlwaysOnTop(true);
    SetRoundRegion(window.Handle(), window.Width(), window.Height(), kCorner, kCorner);
    // On a 1920 by 1080 screen this places it at (1536, 216).
    const int left = static_cast<int>(toolkit::GetSystemMetrics(toolkit::kSmCxScreen) * 0.8);
    const int top = static_cast<int>(toolkit::GetSystemMetrics(toolkit::kSmCyScreen) * 0.2);
    window.Move(left, top);
}

void FloatWindow::MakeLayered(std::uint32_t flags) {
    toolkit::SetWindowExtendedStyle(window.Handle(), toolkit::kWsExLayered);
    toolkit::SetLayeredWindowAttributes(window.Handle(), kUnusedColourKey, kAlpha, flags);
}

void FloatWindow::SetRoundRegion(toolkit::WindowHandle handle, int width, int height,
                                 int corner_width, int corner_height) {
    toolkit::SetRoundRectRegion(handle, width, height, corner_width, corner_height);
}

// Folded, the strip lies along the screen's top edge: dragged above it, it would otherwise be
// folded wholly off the screen, and nothing could bring it back.
void FloatWindow::DockFloatWindow() {
    // A window dragged to top -12 is set to top 0 and 3 pixels high. The next tick finds top 0
    // again, so it stays folded until dragged below the edge, and an unfolding by mouse movement
    // lasts only until the next tick.
    if (window.Top() <= 0) {
        window.SetGeometry(window.Left(), 0, window.Width(), kFoldedHeight);
        SetRoundRegion(window.Handle(), kSide, kSide, 0, 0);
    }
    if (window.Top() > 0) {
        window.SetGeometry(window.Left(), window.Top(), window.Width(), kSide);
        SetRoundRegion(window.Handle(), window.Width(), window.Height(), kCorner, kCorner);
    }
}

void FloatWindow::ExpandFloatWindow() {
    // Mouse moves arrive repeatedly; a window already at full height is left untouched.
    if (window.Height() == kSide) return;
    window.SetGeometry(window.Left(), window.Top(), window.Width(), kSide);
}

void FloatWindow::ToggleMainWindow() {
    // The menus set their main-window pair from its visibility each time they open, so they follow
    // this toggle.
    if (main_window_.Visible()) {
        main_window_.SetState(toolkit::WindowState::Minimised);
        main_window_.SetVisible(false);
    } else {
        main_window_.SetVisible(true);
        main_window_.SetState(toolkit::WindowState::Centred);
    }
}

void FloatWindow::ShowFloatMenu() { commands_.PopUpFloatMenu(); }

}  // namespace desktop

#include "toolkit/window.h"

#include <QWidget>

#include <QApplication>
#include <QGuiApplication>
#include <QIcon>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <unordered_set>
#include <vector>

#include "toolkit/gbk_text.h"
#include "toolkit/window_end_hooks.h"
#include "toolkit/window_procedures.h"
#include "toolkit/window_registry.h"
#include "toolkit/window_widget.h"
#include "toolkit/window_thread.h"
#include "toolkit/x11_hints.h"

namespace toolkit {
namespace {

Qt::WindowFlags FlagsFor(const WindowStyle& style) {
    Qt::WindowFlags flags = style.taskbar_button ? Qt::Window : Qt::Tool;
    if (!style.title_bar) return flags | Qt::FramelessWindowHint;
    flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
             Qt::WindowCloseButtonHint;
    if (style.minimise_button) flags |= Qt::WindowMinimizeButtonHint;
    if (style.maximise_button) flags |= Qt::WindowMaximizeButtonHint;
    return flags;
}

// The window manager's frame, read from the X server where there is one: Qt learns of it
// late, and until then counts the window as unframed.
QMargins FrameMargins(QWidget& widget) {
    int extents[4];
    if (widget.isVisible() && x11::FrameExtents(widget, extents)) {
        return QMargins(extents[0], extents[2], extents[1], extents[3]);
    }
    const QRect frame = widget.frameGeometry();
    const QRect client = widget.geometry();
    return QMargins(client.left() - frame.left(), client.top() - frame.top(),
                    frame.right() - client.right(), frame.bottom() - client.bottom());
}

std::array<int, 4> FrameOf(QWidget& widget) {
    const QMargins m = FrameMargins(widget);
    return {m.left(), m.top(), m.right(), m.bottom()};
}

}  // namespace

QRect OuterGeometry(QWidget& widget) { return widget.geometry().marginsAdded(FrameMargins(widget)); }

namespace {

std::unordered_set<Window*>& LiveWindows() {
    static std::unordered_set<Window*> windows;
    return windows;
}

}  // namespace

Window* FindWindow(WindowHandle handle) {
    Window* window = reinterpret_cast<Window*>(handle);
    return LiveWindows().count(window) ? window : nullptr;
}

QWidget* WidgetOf(WindowHandle handle) {
    Window* window = FindWindow(handle);
    return window ? window->widget() : nullptr;
}

void ForEachWindow(const std::function<void(Window&)>& visit) {
    const std::vector<Window*> windows(LiveWindows().begin(), LiveWindows().end());
    for (Window* window : windows) {
        if (LiveWindows().count(window)) visit(*window);
    }
}

void RegisterWindow(Window& window) {
    LiveWindows().insert(&window);
    x11::WatchFrameExtents([](unsigned long native) {
        ForEachWindow([native](Window& each) { each.FrameSetByWindowManager(native); });
    });
}
void UnregisterWindow(Window& window) { LiveWindows().erase(&window); }

Window::Window(const WindowStyle& style) : style_(style) {
    RunOnWindowThread([&] {
        BuildWidget();
        RegisterWindow(*this);
    });
}

Window::~Window() {
    RunOnWindowThread([&] {
        UnregisterWindow(*this);
        RunWindowEndHooks(Handle(), WindowEnd::Deleted);
        widget_.reset();
    });
}

void Window::BuildWidget() {
    widget_ = std::make_unique<WindowWidget>(*this);
    Qt::WindowFlags flags = FlagsFor(style_);
    if (!style_.activate_when_shown) {
        flags |= Qt::WindowDoesNotAcceptFocus;
        widget_->setAttribute(Qt::WA_ShowWithoutActivating);
    }
    widget_->setWindowFlags(flags);
    widget_->setAttribute(Qt::WA_QuitOnClose, false);  // the program ends on its own terms
}

void Window::Load(Window* owner) {
    RunOnWindowThread([&] {
        if (!widget_) BuildWidget();
        if (owner && owner->widget_) {
            // Owned through the window system only: each wrapper keeps owning its widget.
            widget_->winId();
            owner->widget_->winId();
            widget_->windowHandle()->setTransientParent(owner->widget_->windowHandle());
        }
        loaded_ = true;
        loading_ = true;
        hidden_while_loading_ = false;
        if (on_created) on_created();
        loading_ = false;
        if (!hidden_while_loading_ && widget_) ShowOrHide(true);
    });
}

bool Window::Loaded() const {
    return CallOnWindowThread([&] { return loaded_; });
}

void Window::Destroy() {
    RunOnWindowThread([&] {
        if (!loaded_) return;
        loaded_ = false;
        // Through the window's procedure, so a replacement sees the end of the window; the
        // default procedure runs on_destroyed.
        SendWindowMessage(Handle(), kWmDestroy, 0, 0);
        RunWindowEndHooks(Handle(), WindowEnd::Destroyed);
        // The widget and its controls stay for a later Load, as a form loaded again.
        widget_->hide();
    });
}

int Window::Left() const {
    return CallOnWindowThread([&] { return OuterGeometry(*widget_).x(); });
}
int Window::Top() const {
    return CallOnWindowThread([&] { return OuterGeometry(*widget_).y(); });
}
int Window::Width() const {
    return CallOnWindowThread([&] { return OuterGeometry(*widget_).width(); });
}
int Window::Height() const {
    return CallOnWindowThread([&] { return OuterGeometry(*widget_).height(); });
}

void Window::SetGeometry(int left, int top, int width, int height) {
    RunOnWindowThread([&] {
        centre_when_shown_ = false;  // a place given later wins over a pending centring
        centred_before_frame_ = false;
        outer_width_ = width;
        outer_height_ = height;
        FitOuterSize();
        widget_->move(left, top);
    });
}

void Window::FitOuterSize() {
    if (outer_width_ <= 0 || outer_height_ <= 0) return;
    fitted_frame_ = FrameOf(*widget_);
    const QMargins m = FrameMargins(*widget_);
    const QSize client(outer_width_ - m.left() - m.right(), outer_height_ - m.top() - m.bottom());
    if (client == widget_->size()) return;
    if (!style_.resizable) widget_->setFixedSize(client);
    widget_->resize(client);
}

// A window manager frames a window only after it is mapped, so the outer size and a centring
// of the show were reckoned without the frame. Once the frame is known they are done again.
// Gives whether the frame had changed.
bool Window::FrameMayHaveChanged() {
    if (FrameOf(*widget_) == fitted_frame_) return false;
    FitOuterSize();
    if (centred_before_frame_) ApplyState(WindowState::Centred);
    return true;
}

void Window::FrameSetByWindowManager(unsigned long native) {
    if (widget_ && widget_->isVisible() && widget_->testAttribute(Qt::WA_WState_Created) &&
        widget_->winId() == native) {
        FrameMayHaveChanged();
    }
}

// What the window manager reads when the window is mapped: stacking, taskbar, an empty title.
void Window::TellWindowManagerBeforeShow() {
    if (!x11::OnX11()) return;
    x11::SetStateBeforeMap(*widget_, on_top_, !style_.taskbar_button);
    if (widget_->windowTitle().isEmpty()) x11::SetEmptyTitle(*widget_);
}

// A window shown while its kept state is minimised goes minimised once the show is over, unless
// a state is set first. Showing it minimised at once would have the desktop report the
// minimising after a state set right after the show (as in "show, then centre"), and the
// late report would minimise the window again.
//
// A hide asked for by a handler while the show is still going on (a move event it raises)
// is carried out once the show is over: hiding from inside it leaves the window half shown.
//
// A hidden window's state is kept here, never handed to the window system: un-minimising a
// hidden native window maps it on X11 behind the widget's back, and it is never painted.
void Window::ShowOrHide(bool visible) {
    if (!visible) {
        pending_minimise_ = false;
        if (showing_) {
            hide_after_show_ = true;
            return;
        }
        if (widget_->isVisible()) kept_state_ = StateOfWidget();
        centred_before_frame_ = false;
        widget_->setVisible(false);
        return;
    }
    if (showing_) {
        hide_after_show_ = false;
        return;
    }
    const bool hidden = !widget_->isVisible();
    const bool minimise_after = hidden && kept_state_ == WindowState::Minimised;
    if (hidden) {
        // Shown in its kept state, less minimised: that comes once the show is over.
        if (minimise_after) kept_state_ = WindowState::Normal;
        // First: leaving a minimised state already maps a window that was minimised and then
        // hidden, and the window manager must not find a stale state then.
        TellWindowManagerBeforeShow();
        Qt::WindowStates states = widget_->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
        if (kept_state_ == WindowState::Maximised) states |= Qt::WindowMaximized;
        if (states != widget_->windowState()) widget_->setWindowState(states);
    }
    showing_ = true;
    hide_after_show_ = false;
    widget_->setVisible(true);
    showing_ = false;
    if (hide_after_show_) {
        hide_after_show_ = false;
        ShowOrHide(false);
        return;
    }
    if (hidden && on_top_) widget_->raise();  // with no window manager, stacking is ours
    if (!minimise_after) return;
    pending_minimise_ = true;
    QTimer::singleShot(0, widget_.get(), [this] {
        if (!pending_minimise_) return;
        pending_minimise_ = false;
        if (widget_->isVisible()) ApplyState(WindowState::Minimised);
    });
}

void Window::Move(int left, int top) {
    RunOnWindowThread([&] {
        centre_when_shown_ = false;
        centred_before_frame_ = false;
        widget_->move(left, top);
    });
}

bool Window::Visible() const {
    return CallOnWindowThread([&] { return widget_->isVisible(); });
}

void Window::SetVisible(bool visible) {
    RunOnWindowThread([&] {
        // A show asked for while the window is being created (a tray double click during a
        // download that start-up runs) comes at once, as it would after the creation.
        if (loading_) hidden_while_loading_ = !visible;
        ShowOrHide(visible);
    });
}

std::string Window::Caption() const {
    return CallOnWindowThread([&] { return ToGbk(widget_->windowTitle()); });
}

void Window::SetCaption(const std::string& caption) {
    RunOnWindowThread([&] {
        widget_->setWindowTitle(FromGbk(caption));
        if (caption.empty() && widget_->testAttribute(Qt::WA_WState_Created)) {
            x11::SetEmptyTitle(*widget_);
        }
    });
}

bool Window::AlwaysOnTop() const {
    return CallOnWindowThread([&] { return on_top_; });
}

// Told to the window manager directly (before the next map, or at once for a shown window):
// a change of Qt's stays-on-top flag makes Qt destroy and re-create the native window at its
// next show, which left it unmapped.
void Window::SetAlwaysOnTop(bool on_top) {
    RunOnWindowThread([&] {
        if (on_top_ == on_top) return;
        on_top_ = on_top;
        if (!widget_->isVisible()) return;
        x11::RequestAbove(*widget_, on_top);
        if (on_top) widget_->raise();
    });
}

WindowState Window::StateOfWidget() const {
    const Qt::WindowStates states = widget_->windowState();
    if (states & Qt::WindowMinimized) return WindowState::Minimised;
    if (states & Qt::WindowMaximized) return WindowState::Maximised;
    return WindowState::Normal;
}

WindowState Window::State() const {
    return CallOnWindowThread([&] { return widget_->isVisible() ? StateOfWidget() : kept_state_; });
}

void Window::SetState(WindowState state) {
    RunOnWindowThread([&] {
        pending_minimise_ = false;
        if (!widget_->isVisible()) {
            // Kept for the next show. Centring is a place as much as a state: the window is
            // centred once it is on the screen, also when it is minimised meanwhile.
            kept_state_ = state == WindowState::Centred ? WindowState::Normal : state;
            if (state == WindowState::Centred) centre_when_shown_ = true;
            return;
        }
        centre_when_shown_ = false;
        // A window manager may frame a window just shown only after this centring.
        if (state == WindowState::Centred) centred_before_frame_ = true;
        ApplyState(state);
    });
}

void Window::ApplyState(WindowState state) {
    switch (state) {
        case WindowState::Normal:
            widget_->setWindowState(widget_->windowState() &
                                    ~(Qt::WindowMinimized | Qt::WindowMaximized));
            break;
        case WindowState::Centred: {
            widget_->setWindowState(widget_->windowState() & ~Qt::WindowMinimized);
            const QScreen* screen = widget_->screen() ? widget_->screen()
                                                      : QGuiApplication::primaryScreen();
            if (screen) {
                const QRect area = screen->availableGeometry();
                const QMargins frame = FrameMargins(*widget_);
                const QSize outer = widget_->size().grownBy(frame);
                // The client's own place: a window manager takes it as given (static
                // gravity), whereas a frame place is read against a frame Qt may not know yet.
                widget_->setGeometry(QRect(QPoint(area.x() + (area.width() - outer.width()) / 2 + frame.left(),
                                                  area.y() + (area.height() - outer.height()) / 2 + frame.top()),
                                           widget_->size()));
            }
            break;
        }
        case WindowState::Minimised:
            widget_->setWindowState((widget_->windowState() & ~Qt::WindowMaximized) |
                                    Qt::WindowMinimized);
            break;
        case WindowState::Maximised:
            widget_->setWindowState((widget_->windowState() & ~Qt::WindowMinimized) |
                                    Qt::WindowMaximized);
            break;
    }
}

void Window::SetDragAnywhere(bool drag) {
    RunOnWindowThread([&] { drag_anywhere_ = drag; });
}

void Window::SetIcon(const std::string& path) {
    RunOnWindowThread([&] { widget_->setWindowIcon(QIcon(FromGbk(path))); });
}

bool Window::HasIcon() const {
    return CallOnWindowThread([&] { return !widget_->windowIcon().availableSizes().isEmpty(); });
}

void Window::RequestClose() {
    RunOnWindowThread([&] { widget_->close(); });
}

void Window::Focus() {
    RunOnWindowThread([&] {
        widget_->raise();
        widget_->activateWindow();
        widget_->setFocus(Qt::ActiveWindowFocusReason);
    });
}

bool Window::IsActive() const {
    return CallOnWindowThread([&] { return widget_->isActiveWindow(); });
}

QWidget* Window::widget() const { return widget_.get(); }

std::uintptr_t Window::Handle() const { return reinterpret_cast<std::uintptr_t>(this); }

}  // namespace toolkit

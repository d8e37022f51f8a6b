#include "toolkit/window_widget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMoveEvent>
#include <QResizeEvent>
#include <QShowEvent>
#include <QTimer>

namespace toolkit {

WindowWidget::WindowWidget(Window& owner) : owner_(owner) {
    if (owner_.style_.enter_moves_focus) qApp->installEventFilter(this);
    setMouseTracking(true);  // moves without a button pressed are events of the window too
}

void WindowWidget::closeEvent(QCloseEvent* event) {
    if (owner_.on_close_request && !owner_.on_close_request()) {
        event->ignore();
        return;
    }
    // An accepted close ends the window, as closing destroys a window on the desktop.
    event->accept();
    owner_.Destroy();
}

void WindowWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && owner_.on_moved) {
        // The desktop reports state changes late and one by one; a report of a state
        // the program has already changed again is followed by the newer reports, so the
        // handler hears of it once those are in.
        if (event->spontaneous()) {
            QTimer::singleShot(0, this, [this] {
                if (owner_.on_moved) owner_.on_moved();
            });
        } else {
            owner_.on_moved();
        }
    }
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && owner_.on_focus) {
        owner_.on_focus();
    }
}

void WindowWidget::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    if (isVisible()) owner_.FrameMayHaveChanged();
    if (owner_.on_moved) owner_.on_moved();
}

void WindowWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const bool frame_changed = isVisible() && owner_.FrameMayHaveChanged();
    if (event->spontaneous() && isVisible() && !frame_changed) {
        // The user resized it: that is the size to keep from now on.
        const QRect outer = OuterGeometry(*this);
        owner_.outer_width_ = outer.width();
        owner_.outer_height_ = outer.height();
    }
    if (owner_.on_resized) owner_.on_resized();
}

void WindowWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    owner_.FitOuterSize();
    if (owner_.centre_when_shown_) {
        owner_.centre_when_shown_ = false;
        owner_.centred_before_frame_ = true;
        owner_.ApplyState(WindowState::Centred);
    }
}

void WindowWidget::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && owner_.style_.esc_requests_close) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Enter moves on to the next control before the focused control can treat it as a press;
// it is caught on its way to any control of this window.
bool WindowWidget::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !owner_.style_.enter_moves_focus) return false;
    auto* target = qobject_cast<QWidget*>(watched);
    if (!target || target->window() != this) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    focusNextChild();
    return true;
}

void WindowWidget::mousePressEvent(QMouseEvent* event) {
    if (owner_.drag_anywhere_ && event->button() == Qt::LeftButton) {
        drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
        dragging_ = true;
    }
    Report(MouseAction::Press, event);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* event) {
    if (dragging_ && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - drag_offset_);
    }
    Report(MouseAction::Move, event);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) dragging_ = false;
    Report(MouseAction::Release, event);
}

void WindowWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    Report(MouseAction::DoubleClick, event);
}

void WindowWidget::Report(MouseAction action, QMouseEvent* event) {
    if (owner_.on_mouse) owner_.on_mouse(ToMouseEvent(action, *event));
}

}  // namespace toolkit

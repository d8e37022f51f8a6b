#pragma once

// Inside the toolkit only: the Qt widget of a Window, which hands its events to the Window's
// handlers, and the outer geometry both of them reckon with.
#include <QPoint>
#include <QRect>
#include <QWidget>

#include "toolkit/window.h"

class QCloseEvent;
class QKeyEvent;
class QMouseEvent;
class QMoveEvent;
class QResizeEvent;
class QShowEvent;

namespace toolkit {

// The place and size of a top-level widget with its window manager's frame.
QRect OuterGeometry(QWidget& widget);

class WindowWidget : public QWidget {
public:
    explicit WindowWidget(Window& owner);

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // Enter moves on to the next control before the focused control can treat it as a press;
    // it is caught on its way to any control of this window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Report(MouseAction action, QMouseEvent* event);

    Window& owner_;
    QPoint drag_offset_;
    bool dragging_ = false;
};

}  // namespace toolkit

/*
 * Keeps a sunken bar on the bottom edge of its window and lays one-line, ellipsis-cut labels
 * across it from the left. A filter on the window places the bar again at every resize. Each pane
 * keeps the bytes it was given beside its label and width, so PaneText gives them back unchanged.
 * Pane numbers out of range are ignored or give empty results.
 */
#include "toolkit/status_bar.h"

#include <QWidget>

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <string_view>
#include <utility>

#include "toolkit/gbk_text.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

constexpr int kBarHeight = 20;

// Keeps the bar on the bottom edge of its window as the window changes size.
class BottomEdgeKeeper : public QObject {
public:
    // Parented to the bar, so it goes with the bar; placing at once covers a window that already
    // has its size.
    BottomEdgeKeeper(QWidget* bar, QWidget* window) : QObject(bar), bar_(bar), window_(window) {
        window->installEventFilter(this);
        Place();
    }
    // A 300×200 window puts the bar at y = 180, 300 wide and 20 high.
    void Place() { bar_->setGeometry(0, window_->height() - kBarHeight, window_->width(), kBarHeight); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Resize) Place();
        // Returning false lets the window handle its own resize as well.
        return false;
    }

private:
    QWidget* bar_;
    QWidget* window_;
};

}  // namespace

// A pane's label: one line, cut with an ellipsis to the label's width.
class PaneLabel : public QLabel {
public:
    explicit PaneLabel(QWidget* bar) : QLabel(bar) {
        setTextFormat(Qt::PlainText);
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
    }

    void SetLine(QString line) {
        line_ = std::move(line);
        Elide();
    }
    void Place(int left, int width) {
        setGeometry(left, 0, width, kBarHeight);
        Elide();
    }

private:
    void Elide() {
        // The cut is made against the width inside the sunken frame, so it is redone on every text
        // change and every placement.
        setText(fontMetrics().elidedText(line_, Qt::ElideRight, contentsRect().width()));
    }

    QString line_;
};

StatusBar::StatusBar(QWidget* window_client) : Control(new QFrame(window_client)) {
    static_cast<QFrame*>(widget())->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    new BottomEdgeKeeper(widget(), window_client);
}

void StatusBar::AddPane(std::string text, int width) {
    RunOnWindowThread([&] {
        auto* label = new PaneLabel(widget());
        label->SetLine(FromGbkFirstLine(text));
        label->show();
        // The text is moved only after the label has taken its first line from it.
        panes_.push_back({label, std::move(text), width});
        LayOutPanes();
    });
}

int StatusBar::PaneCount() const {
    return CallOnWindowThread([&] { return static_cast<int>(panes_.size()); });
}

std::string StatusBar::PaneText(int pane) const {
    return CallOnWindowThread([&] {
        if (pane < 0 || pane >= static_cast<int>(panes_.size())) return std::string();
        return panes_[pane].text;
    });
}

void StatusBar::SetPaneText(int pane, std::string text) {
    RunOnWindowThread([&] {
        if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
        panes_[pane].label->SetLine(FromGbkFirstLine(text));
        panes_[pane].text = std::move(text);
    });
}

int StatusBar::PaneWidth(int pane) const {
    return CallOnWindowThread([&] {
        return pane >= 0 && pane < static_cast<int>(panes_.size()) ? panes_[pane].width : 0;
    });
}

void StatusBar::SetPaneWidth(int pane, int width) {
    RunOnWindowThread([&] {
        if (pane < 0 || pane >= static_cast<int>(panes_.size())) return;
        panes_[pane].width = width;
        LayOutPanes();
    });
}

// Panes sit side by side with no gaps: widths 100 and 60 put the second at x = 100.
void StatusBar::LayOutPanes() {
    int left = 0;
    for (Pane& pane : panes_) {
        pane.label->Place(left, pane.width);
        left += pane.width;
    }
}

}  // namespace toolkit

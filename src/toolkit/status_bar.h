#pragma once

#include <string>
#include <utility>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

class PaneLabel;

// A bar along the bottom edge of its window, the window's width and 20 pixels high, with
// panes of given widths from the left. A pane keeps its text as given (PaneText gives it back
// byte for byte) but shows only the first line of it, cut with an ellipsis to the pane's
// width: progress texts may carry a whole script after their caption.
class StatusBar : public Control {
public:
    explicit StatusBar(QWidget* window_client);

    void AddPane(std::string text, int width);
    int PaneCount() const;
    std::string PaneText(int pane) const;
    void SetPaneText(int pane, std::string text);  // no such pane: nothing happens
    int PaneWidth(int pane) const;
    void SetPaneWidth(int pane, int width);

private:
    struct Pane {
        PaneLabel* label;
        std::string text;
        int width;
    };

    void LayOutPanes();

    std::vector<Pane> panes_;
};

// One pane of a bar, by its place in the bar's layout: what a piece that writes only that pane
// is handed, so the layout is told in one place.
class StatusPane {
public:
    StatusPane(StatusBar& bar, int pane) : bar_(&bar), pane_(pane) {}

    std::string Text() const { return bar_->PaneText(pane_); }
    void SetText(std::string text) const { bar_->SetPaneText(pane_, std::move(text)); }

private:
    StatusBar* bar_;
    int pane_;
};

}  // namespace toolkit

#pragma once

#include <string>
#include <vector>

#include "toolkit/control.h"

namespace toolkit {

class StatusPane;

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
        StatusPane* label;
        std::string text;
        int width;
    };

    void LayOutPanes();

    std::vector<Pane> panes_;
};

}  // namespace toolkit

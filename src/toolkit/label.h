#pragma once

#include <functional>
#include <string>

#include "toolkit/control.h"
#include "toolkit/mouse_events.h"

class QLabel;

namespace toolkit {

// A text label; a transparent one lets what lies beneath it (a canvas) show through. Lines
// are a font size apart, as the layouts were measured; one line sits where the text of a
// 20-pixel box beside it sits, so a caption lines up with its box; several start at the top.
class Label : public Control {
public:
    Label(QWidget* parent, bool transparent = false);

    std::function<void(const MouseEvent&)> on_mouse;

    std::string Text() const;  // "\r\n" separates lines
    void SetText(const std::string& text);
    int TextColour() const;
    void SetTextColour(int rgb);
    bool Transparent() const { return transparent_; }

private:
    QLabel* label_;
    bool transparent_;
    std::string text_;
};

}  // namespace toolkit

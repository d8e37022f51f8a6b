#pragma once

#include <string>

#include "toolkit/control.h"

class QLineEdit;
class QTextEdit;

namespace toolkit {

// A text box, single-line or multi-line ("\r\n" separates the lines of a multi-line text).
// A multi-line box shows its text as it was set out with blanks and rules for the layout's
// font: unwrapped, lines a font size apart, the font a pixel or two smaller when the widest
// line would not fit otherwise.
class EditBox : public Control {
public:
    EditBox(QWidget* parent, bool multi_line = false);

    std::string Text() const;
    void SetText(const std::string& text);
    int TextColour() const;  // Windows RGB value
    void SetTextColour(int rgb);

private:
    QLineEdit* line_ = nullptr;
    QTextEdit* lines_ = nullptr;
};

}  // namespace toolkit

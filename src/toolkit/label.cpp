#include "toolkit/label.h"

#include <QWidget>

#include <QLabel>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

#include "toolkit/colours.h"
#include "toolkit/qt_colour.h"
#include "toolkit/gbk_text.h"
#include "toolkit/look.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

// The height of the boxes and lists a caption stands beside.
constexpr int kBoxHeight = 20;

class ClickableLabel : public QLabel {
public:
    ClickableLabel(QWidget* parent, Label& owner) : QLabel(parent), owner_(owner) {}

    // One line sits where the text of a box beside the label sits: centred on the label's
    // first kBoxHeight rows. Several lines start at the top.
    void SetLineCount(int lines) {
        one_line_ = lines == 1;
        PlaceText();
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        QLabel::resizeEvent(event);
        PlaceText();
    }

    void mousePressEvent(QMouseEvent* event) override {
        Report(event, MouseAction::Press);
        QLabel::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        Report(event, MouseAction::Release);
        QLabel::mouseReleaseEvent(event);
    }

private:
    void PlaceText() {
        const int inset = one_line_ ? std::max(0, (std::min(height(), kBoxHeight) - kLayoutFontPixels) / 2) : 0;
        if (contentsMargins().top() != inset) setContentsMargins(0, inset, 0, 0);
    }

    void Report(QMouseEvent* event, MouseAction action) {
        if (!owner_.on_mouse) return;
        owner_.on_mouse(ToMouseEvent(action, *event));
    }
    Label& owner_;
    bool one_line_ = true;
};

}  // namespace

Label::Label(QWidget* parent, bool transparent)
    : Control(new ClickableLabel(parent, *this)), transparent_(transparent) {
    label_ = static_cast<QLabel*>(widget());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label_->setTextFormat(Qt::RichText);  // for the line pitch only: SetText escapes every text
    label_->setTextInteractionFlags(Qt::NoTextInteraction);
    if (transparent) {
        label_->setAttribute(Qt::WA_TranslucentBackground);
        label_->setAutoFillBackground(false);
    }
}

std::string Label::Text() const {
    return CallOnWindowThread([&] { return text_; });
}

// The text goes in escaped, never as markup (it may come from the network); markup only
// gives it the line pitch.
void Label::SetText(const std::string& text) {
    RunOnWindowThread([&] {
        text_ = text;
        QString value = FromGbk(text);
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QStringList lines = value.split(QLatin1Char('\n'));
        QStringList escaped;
        for (const QString& line : lines) escaped << line.toHtmlEscaped();
        label_->setText(QStringLiteral("<p style=\"white-space:pre; -qt-line-height-type:fixed; "
                                       "line-height:%1px\">%2</p>")
                            .arg(kLayoutFontPixels)
                            .arg(escaped.join(QStringLiteral("<br>"))));
        static_cast<ClickableLabel*>(label_)->SetLineCount(static_cast<int>(lines.size()));
    });
}

int Label::TextColour() const {
    return CallOnWindowThread(
        [&] { return RgbFromColour(label_->palette().color(QPalette::WindowText)); });
}

void Label::SetTextColour(int rgb) {
    RunOnWindowThread([&] {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::WindowText, ColourFromRgb(rgb));
        label_->setPalette(palette);
    });
}

}  // namespace toolkit

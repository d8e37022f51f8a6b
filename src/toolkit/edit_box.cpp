/*
 * Wraps a Qt line edit or plain-text edit behind one GBK text interface. The constructor sets
 * exactly one of line_ and lines_, and every method chooses by it. Each read or write runs on the
 * window thread, and texts cross into Qt through FromGbk and ToGbk. Setting a multi-line text also
 * refits its font and line pitch.
 */
#include "toolkit/edit_box.h"

#include <QWidget>

#include <QLineEdit>
#include <QPalette>
#include <QFontMetricsF>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>

#include "toolkit/colours.h"
#include "toolkit/qt_colour.h"
#include "toolkit/gbk_text.h"
#include "toolkit/look.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {
// A multi-line box takes its text as plain text, never wraps and has no document margin, so its
// lines start at the box's edge just as they were set out.
QWidget* MakeBox(QWidget* parent, bool multi_line) {
    if (!multi_line) return new QLineEdit(parent);
    auto* box = new QTextEdit(parent);
    box->setAcceptRichText(false);
    box->setLineWrapMode(QTextEdit::NoWrap);
    box->document()->setDocumentMargin(0);
    return box;
}

// The layout's font, a pixel smaller when the widest line would not fit the box at its size
// (a rule of 62 "=" was measured for narrower ASCII than the CJK fonts at hand have).
void FitFontToWidestLine(QTextEdit& box) {
    const QStringList lines = box.toPlainText().split(QLatin1Char('\n'));
    const qreal room = box.contentsRect().width() - 2;  // the cursor's column
    QFont font = box.font();
    // Tries the layout size, then one and two pixels less, and keeps the first size that fits.
    // When none fits, the loop ends with the smallest size tried.
    for (int pixels = kLayoutFontPixels; pixels >= kLayoutFontPixels - 2; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetricsF metrics(font);
        qreal widest = 0;
        for (const QString& line : lines) widest = std::max(widest, metrics.horizontalAdvance(line));
        if (widest <= room) break;
    }
    box.setFont(font);
}

void SetLinePitch(QTextEdit& box) {
    QTextBlockFormat pitch;
    pitch.setLineHeight(kLayoutFontPixels, QTextBlockFormat::FixedHeight);
    QTextCursor cursor(box.document());
    cursor.select(QTextCursor::Document);
    cursor.mergeBlockFormat(pitch);
}
}  // namespace

EditBox::EditBox(QWidget* parent, bool multi_line) : Control(MakeBox(parent, multi_line)) {
    if (multi_line) {
        lines_ = static_cast<QTextEdit*>(widget());
    } else {
        line_ = static_cast<QLineEdit*>(widget());
    }
}

// A multi-line box gives its lines joined by "\r\n", the same form that SetText takes back.
std::string EditBox::Text() const {
    return CallOnWindowThread([&] {
        if (line_) return ToGbk(line_->text());
        QString text = lines_->toPlainText();
        text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        return ToGbk(text);
    });
}

void EditBox::SetText(const std::string& text) {
    RunOnWindowThread([&] {
        QString value = FromGbk(text);
        if (line_) {
            line_->setText(value);
            // Puts the cursor at the start so that a long text shows its beginning, not its end.
            line_->setCursorPosition(0);
            return;
        }
        value.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        lines_->setPlainText(value);
        FitFontToWidestLine(*lines_);
        // Lines stay kLayoutFontPixels apart even when the fitted font is smaller, because the
        // pitch is a fixed height rather than the font's own.
        SetLinePitch(*lines_);
    });
}

int EditBox::TextColour() const {
    return CallOnWindowThread(
        [&] { return RgbFromColour(widget()->palette().color(QPalette::Text)); });
}

void EditBox::SetTextColour(int rgb) {
    RunOnWindowThread([&] {
        QPalette palette = widget()->palette();
        palette.setColor(QPalette::Text, ColourFromRgb(rgb));
        // A disabled box keeps the colour it was given, as the about page shows.
        palette.setColor(QPalette::Disabled, QPalette::Text, ColourFromRgb(rgb));
        widget()->setPalette(palette);
    });
}

}  // namespace toolkit

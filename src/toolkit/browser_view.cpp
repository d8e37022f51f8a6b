#include "toolkit/browser_view.h"

#include <QWidget>

#include <QAbstractTextDocumentLayout>
#include <QTextBrowser>
#include <QTextObjectInterface>
#include <QUrl>
#include <algorithm>
#include <cstring>

#include "platform/files.h"
#include "toolkit/gbk_text.h"
#include "toolkit/window_thread.h"

namespace toolkit {
namespace {

constexpr int kProgressMaximum = 10000;

// Gives a page's pictures the room their width and height ask for and draws nothing. It takes
// the place of the document's own picture handler, which reads a picture it was not given
// from the file system by name.
class BlankPictures : public QObject, public QTextObjectInterface {
public:
    using QObject::QObject;

    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QTextImageFormat picture = format.toImageFormat();
        return {std::max(0.0, picture.width()), std::max(0.0, picture.height())};
    }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}

    // The layout finds the interface through the meta-object; this is what moc would write.
    void* qt_metacast(const char* name) override {
        if (name && std::strcmp(name, qobject_interface_iid<QTextObjectInterface*>()) == 0) {
            return static_cast<QTextObjectInterface*>(this);
        }
        return QObject::qt_metacast(name);
    }
};

class LocalOnlyBrowser : public QTextBrowser {
public:
    explicit LocalOnlyBrowser(QWidget* parent) : QTextBrowser(parent) {
        setOpenLinks(false);
        setOpenExternalLinks(false);
        QAbstractTextDocumentLayout* layout = document()->documentLayout();
        layout->registerHandler(QTextFormat::ImageObject, new BlankPictures(layout));
    }

protected:
    // Nothing a page names is ever fetched, remote or local. The answer is empty but not null:
    // on a null one the document reads local names itself, a device or a FIFO included. Being
    // no picture, it leaves a background its colour.
    QVariant loadResource(int, const QUrl&) override { return QByteArray(""); }
};

}  // namespace

BrowserView::BrowserView(QWidget* parent) : Control(new LocalOnlyBrowser(parent)) {
    view_ = static_cast<QTextBrowser*>(widget());
    QObject::connect(view_, &QTextBrowser::anchorClicked, view_, [this](const QUrl& link) {
        if (on_before_navigate) on_before_navigate(ToGbk(PageUrl().resolved(link).toString()));
        // A link is never loaded here: whoever handles before-navigate shows what it leads to.
    });
    QObject::connect(view_, &QTextBrowser::highlighted, view_, [this](const QUrl& link) {
        link_reported_ = !link.isEmpty();
        if (!on_status_text) return;
        on_status_text(link.isEmpty() ? std::string()
                                      : ToGbk(PageUrl().resolved(link).toString()));
    });
}

QUrl BrowserView::PageUrl() const { return QUrl::fromLocalFile(FromGbk(current_path_)); }

void BrowserView::Navigate(const std::string& path) {
    RunOnWindowThread([&] {
        if (on_before_navigate && !on_before_navigate(path)) return;
        if (on_progress) on_progress(0, kProgressMaximum);
        const std::string page = platform::ReadWholeFile(path).value_or(std::string());
        current_path_ = path;
        view_->document()->setBaseUrl(PageUrl());
        view_->setHtml(FromGbk(page));
        // The link under the mouse went with the old page; the mouse may not move again.
        if (link_reported_) {
            link_reported_ = false;
            if (on_status_text) on_status_text(std::string());
        }
        if (on_progress) on_progress(kProgressMaximum, kProgressMaximum);
    });
}

void BrowserView::FollowLink(const std::string& href) {
    RunOnWindowThread([&] { emit view_->anchorClicked(QUrl(FromGbk(href))); });
}

std::string BrowserView::PlainText() const {
    return CallOnWindowThread([&] { return ToGbk(view_->toPlainText()); });
}

std::string BrowserView::CurrentPath() const {
    return CallOnWindowThread([&] { return current_path_; });
}

}  // namespace toolkit

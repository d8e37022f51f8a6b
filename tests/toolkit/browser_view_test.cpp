/*
 * Tests toolkit::BrowserView, whose widget is a QTextBrowser, against GBK pages written into a
 * fresh temporary folder. Navigation asks on_before_navigate first, and a false answer keeps the
 * current page. Followed links are reported but not loaded, and the status text follows the link
 * under the mouse. Only the page file itself is opened: a folder watch, a FIFO watch and a
 * loopback server catch any other file open, read or fetch. The fixture loads a window, places the
 * view in it and gives each test its own TempDir.
 */
#include "toolkit/browser_view.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <QImage>
#include <QTest>
#include <QTextBrowser>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>

#include "file_access_watch.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"
#include "support/widget_test.h"
#include "toolkit/window.h"

namespace {

class BrowserViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.Load();
        // A fixed size keeps the layout the same on each run, so the mouse tests' point (12, 10)
        // finds the same place on each page.
        view_.SetGeometry(0, 0, 792, 553);
    }

    // The bytes are written unchanged, so the page is GBK like the source literals. Every call
    // overwrites tmp.html, so a second Navigate loads the new text from the same path.
    std::string WritePage(const std::string& gbk) {
        dir_.Write("tmp.html", gbk);
        return dir_.gbk() + "/tmp.html";
    }

    QTextBrowser* Browser() { return static_cast<QTextBrowser*>(view_.widget()); }

    // Lays the whole page out and paints it: pictures are asked for only then.
    void Render() {
        // pageCount forces a layout of the whole document and grab paints the viewport; together
        // they give every named resource its chance to be requested.
        Browser()->document()->pageCount();
        Browser()->viewport()->grab();
    }

    testsupport::TempDir dir_;
    // Members are built in declaration order: window_ must exist before view_ takes its widget,
    // and dir_ is destroyed last, after the view has let go of the page.
    toolkit::Window window_{toolkit::WindowStyle{}};
    toolkit::BrowserView view_{window_.widget()};
};

TEST_F(BrowserViewTest, ShowsTheGbkPageFileAfterAsking) {
    std::vector<std::string> asked;
    std::vector<std::pair<int, int>> progress;
    view_.on_before_navigate = [&](const std::string& address) {
        asked.push_back(address);
        return true;
    };
    view_.on_progress = [&](int value, int maximum) { progress.emplace_back(value, maximum); };
    const std::string path = WritePage("<ul id=\"re_con\"><li>乘坐11路</li></ul>");
    view_.Navigate(path);
    // Exactly one ask, carrying the path as it was passed, not turned into a file URL.
    EXPECT_EQ(asked, std::vector<std::string>{path});
    EXPECT_NE(view_.PlainText().find("乘坐11路"), std::string::npos);
    ASSERT_FALSE(progress.empty());
    // The last progress report is a full 10000 of 10000.
    EXPECT_EQ(progress.back(), std::make_pair(10000, 10000));
}

TEST_F(BrowserViewTest, CancelledNavigationKeepsThePage) {
    view_.Navigate(WritePage("<p>first</p>"));
    view_.on_before_navigate = [](const std::string&) { return false; };
    // tmp.html on disk now says "second", so still seeing "first" shows that the declined
    // navigation loaded nothing.
    view_.Navigate(WritePage("<p>second</p>"));
    EXPECT_NE(view_.PlainText().find("first"), std::string::npos);
}

TEST_F(BrowserViewTest, FollowedLinksAreReportedNotLoaded) {
    std::vector<std::string> asked;
    view_.Navigate(WritePage("<a href=\"/x_11.html\">11路</a>"));
    view_.on_before_navigate = [&](const std::string& address) {
        asked.push_back(address);
        return true;
    };
    view_.FollowLink("/x_11.html");
    view_.FollowLink("so.php?k=p2p&q1=b&q=a");
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[0], "file:///x_11.html");
    // A relative address resolves against the temporary folder, whose name differs on each run, so
    // only its tail is checked.
    EXPECT_NE(asked[1].find("so.php?k=p2p&q1=b&q=a"), std::string::npos);
    EXPECT_NE(view_.PlainText().find("11路"), std::string::npos);  // still the same page
}

TEST_F(BrowserViewTest, StatusTextFollowsTheLinkUnderTheMouseAcrossPages) {
    std::vector<std::string> texts;
    view_.on_status_text = [&](const std::string& text) { texts.push_back(text); };
    // The window must be shown for mouse moves to reach the viewport.
    window_.SetVisible(true);
    view_.Navigate(WritePage("<a href=\"/x_11.html\">11路11路11路</a>"));
    QWidget* viewport = Browser()->viewport();
    QTest::mouseMove(viewport, QPoint(12, 10));
    // The hover report arrives through the event loop, so events run until the first one comes.
    ASSERT_TRUE(testsupport::RunEventsUntil([&] { return !texts.empty(); }));
    EXPECT_EQ(texts.back(), "file:///x_11.html");
    // The new page has no link there, and the mouse does not move: the old address goes.
    view_.Navigate(WritePage("<p>plain text</p>"));
    EXPECT_EQ(texts.back(), "");
    const std::size_t reports = texts.size();
    view_.Navigate(WritePage("<p>again</p>"));
    // The first navigation already reported "" and no link is shown now, so the second one reports
    // nothing.
    EXPECT_EQ(texts.size(), reports);  // nothing to take back
}

// Everything a page can name, each a real file in the page's folder (or a loopback address),
// so that any attempt to load one shows.
std::string PageNamingResources(const std::string& folder,
                                const testsupport::RecordingServer& server) {
    // Names resources in every way a page can: linked and imported stylesheets both local and
    // remote, CSS and attribute backgrounds, inline style, images by plain path, file URL,
    // relative and remote address, frames, object, embed, and a FIFO. The folder is the GBK path.
    return "<html><head>"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"linked.css\">"
           "<link rel=\"stylesheet\" type=\"text/css\" href=\"" + server.Url("/linked.css") + "\">"
           "<style>@import url(\"imported.css\"); @import url(" + server.Url("/imported.css") + ");"
           " h1 { background-image: url(css-image.png) } h2 { background: url(css-short.png) }"
           "</style></head>"
           "<body background=\"body.png\">"
           "<a href=\"next.html\">下一页下一页下一页</a>"
           "<h1>heading one</h1><h2>heading two</h2><p>页面文字</p>"
           "<img src=\"" + folder + "/fifo\">"
           "<img src=\"" + folder + "/by-path.png\">"
           "<img src=\"file://" + folder + "/by-url.png\">"
           "<img src=\"relative.png\">"
           "<img src=\"" + server.Url("/remote.png") + "\">"
           "<table background=\"table.png\"><tr><td background=\"cell.png\">cell</td></tr></table>"
           "<div style=\"background-image: url(inline.png)\">div</div>"
           "<iframe src=\"iframe.html\"></iframe><frameset><frame src=\"frame.html\"></frameset>"
           "<object data=\"object.png\"></object><embed src=\"embed.png\">"
           "</body></html>";
}

void WriteNamedFiles(const testsupport::TempDir& dir) {
    QImage picture(4, 4, QImage::Format_ARGB32);
    // Every picture is solid blue, so any pixel of that colour on screen means a picture was
    // drawn.
    picture.fill(Qt::blue);
    for (const char* name : {"by-path.png", "by-url.png", "relative.png", "css-image.png",
                             "css-short.png", "body.png", "table.png", "cell.png", "inline.png",
                             "object.png", "embed.png", "from-css.png"}) {
        ASSERT_TRUE(picture.save(QString::fromLatin1((dir.path() / name).c_str()), "PNG"));
    }
    // linked.css names two further files, so a loader that followed it would touch nested.css and
    // from-css.png as well.
    dir.Write("linked.css", "@import url(nested.css); p { background-image: url(from-css.png) }");
    dir.Write("imported.css", "p { color: red }");
    dir.Write("nested.css", "p { color: blue }");
    dir.Write("iframe.html", "<p>iframe</p>");
    dir.Write("frame.html", "<p>frame</p>");
    // Opening the FIFO for reading blocks until a writer comes; FifoReaderWatch notices such an
    // open and lets it go on.
    ASSERT_EQ(::mkfifo((dir.path() / "fifo").c_str(), 0600), 0);
}

TEST_F(BrowserViewTest, OnlyThePageFileIsRead) {
    testsupport::RecordingServer server;
    ASSERT_NO_FATAL_FAILURE(WriteNamedFiles(dir_));
    dir_.Write("page.html", PageNamingResources(dir_.gbk(), server));
    // The watch starts after WriteNamedFiles and the page write, so their own opens are not
    // recorded; only the view's are.
    testsupport::OpenWatch opened(dir_.path());
    ASSERT_TRUE(opened.watching());
    testsupport::FifoReaderWatch fifo_reader(dir_.path() / "fifo");
    std::vector<std::string> asked;
    view_.on_before_navigate = [&](const std::string& address) {
        asked.push_back(address);
        return true;
    };
    window_.SetVisible(true);

    view_.Navigate(dir_.gbk() + "/page.html");
    Render();
    EXPECT_FALSE(fifo_reader.ReaderSeen());
    // A single name, page.html: none of the named files was opened or read.
    EXPECT_EQ(opened.Touched(), std::vector<std::string>{"page.html"});
    // RecordingServer records every request, and neither remote stylesheet nor remote picture was
    // fetched.
    EXPECT_TRUE(server.Requests().empty());  // a fetch would have been made during the layout
    EXPECT_NE(view_.PlainText().find("页面文字"), std::string::npos);

    // Its link still asks before-navigate, and nothing is loaded for it either.
    QTest::mouseClick(Browser()->viewport(), Qt::LeftButton, {}, QPoint(12, 10));
    // The first ask was the page's own navigation; the click adds the link's address as the
    // second.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], "file://" + dir_.gbk() + "/next.html");
    EXPECT_EQ(opened.Touched(), std::vector<std::string>{"page.html"});
}

// A picture that is not loaded leaves its place as if none had been named: a background keeps
// its colour and the page draws nothing of the picture.
TEST_F(BrowserViewTest, BackgroundColoursStayWithoutTheirPictures) {
    ASSERT_NO_FATAL_FAILURE(WriteNamedFiles(dir_));
    window_.SetVisible(true);
    view_.Navigate(WritePage(
        "<table cellspacing=0><tr><td bgcolor=\"#ff0000\" background=\"cell.png\" width=100"
        " height=40>cell</td></tr></table>"
        "<img src=\"by-path.png\" width=40 height=40>"));
    const QImage shot =
        Browser()->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int red = 0, blue = 0;
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb pixel = shot.pixel(x, y);
            // Only exact colours are counted, and each comparison adds 0 or 1.
            red += pixel == qRgb(255, 0, 0);
            blue += pixel == qRgb(0, 0, 255);  // the colour of every picture on disk
        }
    }
    // The cell gives up to 4000 red pixels, so more than 100 shows that its colour stayed while
    // its picture was left out.
    EXPECT_GT(red, 100);
    EXPECT_EQ(blue, 0);
}

// Caps this process's address space at what it uses now plus `extra` bytes.
void CapAddressSpace(rlim_t extra) {
    std::ifstream status("/proc/self/status");
    rlim_t used_kb = 0;
    // VmSize is given in kB. For example, 500000 kB and an extra of 256 MiB give a cap of
    // 512000000 + 268435456 bytes. If the field is absent, the cap is the extra alone.
    for (std::string field; status >> field;) {
        if (field == "VmSize:") status >> used_kb;
    }
    // Soft and hard limits are equal, so the child cannot raise the cap again.
    const rlimit cap{used_kb * 1024 + extra, used_kb * 1024 + extra};
    setrlimit(RLIMIT_AS, &cap);
}

// A device that never ends: were it read, the cap ends the child process instead of the machine
// running out of memory.
TEST_F(BrowserViewTest, EndlessDeviceIsNotRead) {
    // The threadsafe style starts a new run of the test binary for the child instead of only
    // forking, which suits a process that already runs other threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string page = WritePage(
        "<html><head><link rel=\"stylesheet\" type=\"text/css\" href=\"/dev/zero\"></head>"
        "<body background=\"/dev/zero\"><p>zero</p><img src=\"/dev/zero\">"
        "<img src=\"file:///dev/zero\"></body></html>");
    EXPECT_EXIT(
        {
            int code = 2;  // ran out of memory
            try {
                // 256u << 20 is 256 MiB above the current size.
                CapAddressSpace(256u << 20);
                view_.Navigate(page);
                Render();
                code = view_.PlainText().find("zero") != std::string::npos ? 0 : 1;
            } catch (const std::bad_alloc&) {
            }
            std::filesystem::remove_all(dir_.path());  // _Exit skips the fixture's clean-up
            std::_Exit(code);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace

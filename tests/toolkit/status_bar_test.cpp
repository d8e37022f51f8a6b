#include "toolkit/status_bar.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <fstream>
#include <string>
#include <vector>

#include "toolkit/gbk_text.h"
#include "toolkit/window.h"

namespace {

constexpr QChar kEllipsis(0x2026);

// A figure of /proc/self/status ("VmRSS:", "VmHWM:"), in bytes.
long long StatusBytes(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string field; status >> field;) {
        if (field == name) {
            long long kb = 0;
            status >> kb;
            return kb * 1024;
        }
    }
    return 0;
}

// How far resident memory rose above where it stood, at its peak, while `work` ran.
template <typename Work>
long long PeakGrowth(Work work) {
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak starts again from here
    const long long before = StatusBytes("VmRSS:");
    work();
    return StatusBytes("VmHWM:") - before;
}

class StatusBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        window_.SetGeometry(0, 0, 401, 422);
        window_.Load();
        bar_.AddPane("完成", 200);
        pane_ = bar_.widget()->findChild<QLabel*>();
        ASSERT_NE(pane_, nullptr);
    }

    std::string Shown() const { return toolkit::ToGbk(pane_->text()); }

    toolkit::Window window_{toolkit::WindowStyle{}};
    toolkit::StatusBar bar_{window_.widget()};
    QLabel* pane_ = nullptr;
};

TEST_F(StatusBarTest, PaneKeepsItsTextAndShowsItsFirstLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"one line", "读取网络配置文件...", "读取网络配置文件..."},
        {"CR LF", "读取网络配置文件...|var a;\r\nvar b;", "读取网络配置文件...|var a;"},
        {"CR", "a\rb", "a"},
        {"LF", "a\nb\r\n", "a"},
        {"break first", "\nb", ""},
        {"empty", "", ""},
        {"not GBK", "a\xFF" "b", "a?b"},
    };
    for (const Case& c : cases) {
        bar_.SetPaneText(0, c.text);
        EXPECT_EQ(bar_.PaneText(0), c.text) << c.name;
        EXPECT_EQ(Shown(), c.shown) << c.name;
    }
    bar_.AddPane("完成\r\n", 100);
    EXPECT_EQ(bar_.PaneText(1), "完成\r\n");
}

TEST_F(StatusBarTest, LongFirstLineIsCutToThePaneWidth) {
    const std::string line(300, 'x');
    bar_.SetPaneText(0, "读取网络配置文件...|" + line + "\r\n" + line);
    const QString narrow = pane_->text();
    EXPECT_TRUE(narrow.endsWith(kEllipsis));
    EXPECT_LE(pane_->fontMetrics().horizontalAdvance(narrow), pane_->contentsRect().width());

    bar_.SetPaneWidth(0, 400);
    EXPECT_GT(pane_->text().size(), narrow.size());
    EXPECT_TRUE(pane_->text().endsWith(kEllipsis));

    // However wide the pane, only the start of a very long line is decoded, in whole
    // characters (the single-byte 'a' puts every later character boundary at an odd offset).
    std::string wide = "a";
    for (int i = 0; i < 20000; ++i) wide += "北";
    bar_.SetPaneWidth(0, 16000000);
    bar_.SetPaneText(0, wide);
    EXPECT_TRUE(bar_.PaneText(0) == wide);
    EXPECT_FALSE(pane_->text().contains(QChar::ReplacementCharacter));
    ASSERT_TRUE(pane_->text().endsWith(kEllipsis));  // cut where decoding stopped
    EXPECT_TRUE(wide.starts_with(toolkit::ToGbk(pane_->text().chopped(1))));
}

// A whole city script as a progress text: the pane holds its bytes once and lays out one line.
TEST_F(StatusBarTest, HugeTextCostsItsOwnSizeAndLittleTime) {
    const std::string first = "读取网络配置文件...|var line_1 = \"1路(北京站-西站)\";";
    std::string script;
    script.reserve((20u << 20) + 64);
    script = first;
    while (script.size() < (20u << 20)) script += "\r\nvar line_2 = \"2路(前门-安定门)\";";
    window_.SetVisible(true);

    QElapsedTimer clock;
    clock.start();
    const long long grown = PeakGrowth([&] {
        bar_.SetPaneText(0, script);
        pane_->grab();  // paints it as a shown pane is painted
    });
    const qint64 elapsed_ms = clock.elapsed();

    EXPECT_LT(grown, 3 * static_cast<long long>(script.size()));
    EXPECT_LT(elapsed_ms, 2000);  // generous: a copy of the bytes takes milliseconds
    EXPECT_TRUE(pane_->text().endsWith(kEllipsis));
    EXPECT_TRUE(toolkit::FromGbk(first).startsWith(pane_->text().chopped(1)));
    EXPECT_TRUE(bar_.PaneText(0) == script);  // not EXPECT_EQ: it would print 20 MB
}

}  // namespace

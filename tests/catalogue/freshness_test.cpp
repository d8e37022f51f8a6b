/*
 * Tests catalogue::Freshness, which reads the Update time from the settings file in a temporary
 * store, compares it with an injected clock fixed at now_, and reports the data's age in the
 * status bar. The fixture gives it a window, a status bar, an update button and a message box
 * whose answerer records each question and returns answer_, so a test picks Yes or No without a
 * dialog. A download callback counts downloads instead of fetching anything, and
 * first_run_update_started_ is shared so a test can watch and reset it. CheckFirstRun asks only
 * when no settings file exists; CheckFreshness sets panes and the button by age and asks only when
 * the data is old enough.
 */
#include "catalogue/freshness.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "support/widget_test.h"
#include "toolkit/button.h"
#include "toolkit/message_box.h"
#include "toolkit/status_bar.h"
#include "toolkit/window.h"

namespace {

using catalogue::DateTime;

class FreshnessTest : public ::testing::Test {
protected:
    FreshnessTest() {
        window_.SetGeometry(0, 0, 401, 422);
        window_.Load();
        // The question is recorded as title and text joined, which is why the question constants
        // below hold both run together.
        questions_.answerer = [this](const std::string& title, const std::string& text) {
            asked_.push_back(title + text);
            return answer_;
        };
    }
    void SaveUpdate(const std::string& text) {
        // Writes a [Config] section with CRLF line ends; an empty text leaves the Update key with
        // no value.
        dir_.Write("tmp.ini", "[Config]\r\nUpdate=" + text + "\r\n");
    }
    std::vector<std::string> Panes() {
        std::vector<std::string> texts;
        for (int i = 0; i < status_.PaneCount(); ++i) texts.push_back(status_.PaneText(i));
        return texts;
    }

    testsupport::TempDir dir_;
    // Every Freshness built here reads the time through a lambda returning now_, so each age below
    // is exact and repeatable.
    DateTime now_{2011, 3, 10, 12, 0, 0};
    bool answer_ = false;
    std::vector<std::string> asked_;
    int downloads_ = 0;
    // Shared with Freshness: Yes to the first-run question sets it, and while it is set
    // CheckFreshness asks nothing even for old data.
    std::atomic<bool> first_run_update_started_{false};

    toolkit::Window window_{toolkit::WindowStyle{}};
    toolkit::StatusBar status_{window_.widget()};
    toolkit::Button update_{window_.widget()};
    toolkit::MessageBox questions_;
    // Members are built in declaration order, so dir_, window_, status_, update_ and questions_
    // already exist when freshness_ takes them.
    catalogue::Freshness freshness_{{window_, status_, update_, questions_},
                                    catalogue::StoreIn(dir_.gbk()),
                                    [this] { return now_; },
                                    first_run_update_started_,
                                    [this] { ++downloads_; }};
};

const std::string kFirstRunQuestion = "信息：第一次运行软件，是否进行公交线路更新？";
const std::string kFreshnessQuestion = "更新提示：公交线路已更新，是否立即更新？";

TEST_F(FreshnessTest, AgeOfTheData) {
    struct Case {
        const char* update;  // now is 2011-03-10 12:00:00
        std::vector<std::string> panes;
        bool asked;
        bool update_enabled;
    };
    // Worked ages: from 2011-03-07 14:24 to 2011-03-10 12:00 is 2 days 21 h 36 min, shown as 2
    // whole days. A gap of exactly 5 days sets the pane but asks nothing; one second more asks. A
    // gap of up to one day, or a time in the future, counts as updated today.
    const Case cases[] = {
        {"2011年3月9日13时", {"今日已更新", "完成"}, false, false},  // 23 hours, the day before
        {"2011年3月9日12时", {"今日已更新", "完成"}, false, false},  // exactly one day
        {"2011年3月15日", {"今日已更新", "完成"}, false, false},     // in the future
        {"2011年3月7日14时24分", {"完成", "完成", "已有2天未更新"}, false, true},  // 2.9 days
        {"2011年3月5日12时", {"完成", "完成", "已有5天未更新"}, false, true},      // exactly 5
        {"2011年3月5日11时59分59秒", {"完成", "完成", "已有5天未更新"}, true, true},
    };
    for (const Case& c : cases) {
        SaveUpdate(c.update);
        // A new bar per case, so panes left by one case cannot leak into the next; stale data adds
        // a third pane, fresh data leaves one.
        toolkit::StatusBar bar(window_.widget());  // as start-up leaves it
        bar.AddPane("完成", 200);
        bar.AddPane("完成", 200);
        catalogue::Freshness check({window_, bar, update_, questions_}, catalogue::StoreIn(dir_.gbk()),
                                   [this] { return now_; }, first_run_update_started_,
                                   [this] { ++downloads_; });
        asked_.clear();
        update_.SetEnabled(true);
        // answer_ stays false, so no case may start a download.
        EXPECT_FALSE(check.CheckFreshness()) << c.update;  // every answer is No
        std::vector<std::string> panes;
        for (int i = 0; i < bar.PaneCount(); ++i) panes.push_back(bar.PaneText(i));
        EXPECT_EQ(panes, c.panes) << c.update;
        // Whatever pane is last keeps the 200 width in every case.
        EXPECT_EQ(bar.PaneWidth(bar.PaneCount() - 1), 200) << c.update;
        EXPECT_EQ(asked_.size(), c.asked ? 1u : 0u) << c.update;
        EXPECT_EQ(update_.Enabled(), c.update_enabled) << c.update;
    }
    EXPECT_EQ(downloads_, 0);
}

TEST_F(FreshnessTest, FreshDataWithoutPanesGetOneOfHalfTheWindowsWidth) {
    SaveUpdate("2011年3月10日");
    EXPECT_FALSE(freshness_.CheckFreshness());
    EXPECT_EQ(Panes(), std::vector<std::string>{"今日已更新"});
    // The window was made 401 wide, so the lone pane is 200 wide by integer division.
    EXPECT_EQ(status_.PaneWidth(0), window_.Width() / 2);
}

TEST_F(FreshnessTest, FirstRunAskedOnlyWithoutSettingsFile) {
    EXPECT_FALSE(freshness_.CheckFirstRun());  // No
    EXPECT_EQ(asked_, std::vector<std::string>{kFirstRunQuestion});
    // The freshness check then finds no update time at all and asks at once.
    EXPECT_FALSE(freshness_.CheckFreshness());
    ASSERT_EQ(status_.PaneCount(), 1);
    EXPECT_EQ(status_.PaneText(0), "已有698046天未更新");  // since 1 January of year 100
    EXPECT_EQ(asked_.back(), kFreshnessQuestion);
    EXPECT_EQ(downloads_, 0);

    asked_.clear();
    SaveUpdate("");
    EXPECT_FALSE(freshness_.CheckFirstRun());  // a settings file exists: no question
    EXPECT_TRUE(asked_.empty());
}

TEST_F(FreshnessTest, YesStartsTheUpdateMinimised) {
    answer_ = true;
    EXPECT_TRUE(freshness_.CheckFirstRun());
    EXPECT_EQ(downloads_, 1);
    // Only Yes to the first-run question sets the shared flag; the window is minimised while the
    // update runs.
    EXPECT_TRUE(first_run_update_started_);
    EXPECT_EQ(window_.State(), toolkit::WindowState::Minimised);

    // Old data later in the same run: no question while the first-run update counts.
    SaveUpdate("2011年1月1日");
    asked_.clear();
    EXPECT_FALSE(freshness_.CheckFreshness());
    EXPECT_TRUE(asked_.empty());

    // With the flag cleared the old data asks again, and Yes now downloads and minimises but
    // leaves the flag unset.
    first_run_update_started_ = false;
    window_.SetState(toolkit::WindowState::Normal);
    EXPECT_TRUE(freshness_.CheckFreshness());
    EXPECT_EQ(asked_, std::vector<std::string>{kFreshnessQuestion});
    EXPECT_EQ(downloads_, 2);
    EXPECT_FALSE(first_run_update_started_);
    EXPECT_EQ(window_.State(), toolkit::WindowState::Minimised);
}

}  // namespace

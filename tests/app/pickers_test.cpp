// Category pickers on a real main window against a loopback server.
#include <gtest/gtest.h>

#include <QTimer>
#include <condition_variable>
#include <map>

#include "program_on_server.h"
#include "toolkit/colours.h"

namespace {

using testsupport::RecordedRequest;
using testsupport::Reply;

// Serves each request from answers_ by exact target, so a test sets what the site says with Answer
// before the pick that asks for it.
class PickersTest : public testsupport::ProgramOnServer {
protected:
    PickersTest() {
        // The handler runs on the server's thread while the test writes answers_ from the window
        // thread, so both sides take the lock.
        server_.SetHandler([this](const RecordedRequest& request) {
            Reply reply;
            reply.content_type = "text/plain";
            std::lock_guard lock(answers_mutex_);
            const auto answer = answers_.find(request.target);
            // A target that nobody answered gets an empty body, which the pickers treat as a
            // failed query (see FailedAndBlankAnswers).
            reply.body = answer != answers_.end() ? answer->second : "";
            return reply;
        });
    }

    // A second call for the same target replaces the earlier body.
    void Answer(const std::string& target, const std::string& body) {
        std::lock_guard lock(answers_mutex_);
        answers_[target] = body;
    }
    // Lists every entry in order, with the prompt included at index 0.
    std::vector<std::string> Entries(const toolkit::PickList& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i) texts.push_back(list.EntryText(i));
        return texts;
    }
    // Needs at least one recorded request, since back() is not allowed on an empty list.
    std::string LastTarget() { return server_.Requests().back().target; }
    // Pane 1 of the main status bar shows the outcome of the last category query.
    std::string Progress() { return w().状态条1.PaneText(1); }
    std::mutex answers_mutex_;
    std::map<std::string, std::string> answers_;
};

TEST_F(PickersTest, StopCategoriesAreAskedByTheirPlaceInTyStat) {
    w().组合框1.ChooseEntry(0);  // the prompt
    EXPECT_EQ(LastTarget(), "/city1.php?t=11/p0");
    w().组合框7.AddEntry("c", 3);  // shown third, after an empty place in ty_stat
    w().组合框7.ChooseEntry(1);
    // The request carries 3, the number given with the entry, and not its list position 1.
    EXPECT_EQ(LastTarget(), "/city1.php?t=11/p3");
}

TEST_F(PickersTest, LineCategoriesAreAskedByTheirIndex) {
    w().组合框5.AddEntry("市区线路");
    w().组合框5.AddEntry("郊区线路");
    w().组合框5.ChooseEntry(2);
    // Line categories use the list position as it is: position 2 asks for pp2, and the prompt at 0
    // asks for pp0.
    EXPECT_EQ(LastTarget(), "/city1.php?t=11/pp2");
    w().组合框5.ChooseEntry(0);
    EXPECT_EQ(LastTarget(), "/city1.php?t=11/pp0");
}

TEST_F(PickersTest, StopNamesKeepTheirBlanksLineNamesAreTrimmed) {
    Answer("/city1.php?t=11/p0", " 永定门, ,天安门 ");
    Answer("/city1.php?t=11/pp0", " 1路, ,11路 ");
    w().组合框1.ChooseEntry(0);
    // The body splits on commas into " 永定门", " " and "天安门 ". The blank-only piece is dropped and
    // the other two keep their blanks, while the line names below come back trimmed.
    EXPECT_EQ(Entries(w().组合框2), (std::vector<std::string>{"请选择起点名称", " 永定门", "天安门 "}));
    // After refilling, the list goes back to its prompt.
    EXPECT_EQ(w().组合框2.CurrentIndex(), 0);
    EXPECT_EQ(Progress(), "数据查询完成");
    w().组合框5.ChooseEntry(0);
    EXPECT_EQ(Entries(w().组合框6), (std::vector<std::string>{"选择线路名称", "1路", "11路"}));
}

TEST_F(PickersTest, FailedAndBlankAnswers) {
    w().组合框7.ChooseEntry(0);  // nothing answered: empty body
    EXPECT_EQ(Entries(w().组合框8), std::vector<std::string>{"选择站点名称"});
    EXPECT_EQ(Progress(), "数据查询失败！");
    // A body of nothing but blanks, a full-width one included, yields no names but still counts as
    // a completed query, unlike the empty body above.
    Answer("/city1.php?t=11/p0", " ,　, ");
    w().组合框7.ChooseEntry(0);
    EXPECT_EQ(Entries(w().组合框8), std::vector<std::string>{"选择站点名称"});
    EXPECT_EQ(Progress(), "数据查询完成");

    program_->state().city_record.Replace({"11", "beijing", "", ".localhost:1", "", ""});
    w().组合框3.ChooseEntry(0);  // unreachable site
    EXPECT_EQ(Progress(), "数据查询失败！");
}

TEST_F(PickersTest, PickedNameGoesIntoTheBoxInBlackThePromptBringsBackTheHint) {
    Answer("/city1.php?t=11/p0", "奥体中心");
    // The first stop category fills 组合框4 with the single answered name, which sits at index 1
    // behind the prompt.
    w().组合框3.ChooseEntry(0);
    w().组合框4.ChooseEntry(1);
    EXPECT_EQ(w().编辑框2.Text(), "奥体中心");
    EXPECT_EQ(w().编辑框2.TextColour(), toolkit::kBlack);
    // Going back to the prompt restores the grey hint text rather than leaving the box empty.
    w().组合框4.ChooseEntry(0);
    EXPECT_EQ(w().编辑框2.Text(), "请输入终点(如:奥体中心)");
    EXPECT_EQ(w().编辑框2.TextColour(), toolkit::kGrey);
}

TEST_F(PickersTest, TheNewestPickWinsWhileAnAnswerIsAwaited) {
    std::condition_variable second_asked;
    // Replaces the fixture's handler so that pp1 is answered only after a second request has been
    // recorded, which makes its answer arrive after the newer pick.
    server_.SetHandler([&](const RecordedRequest& request) {
        Reply reply;
        if (request.target == "/city1.php?t=11/pp1") {
            // The first answer is held until the second request is in.
            std::mutex m;
            std::unique_lock lock(m);
            // The predicate rechecks the recorded count on each wake, and the five-second bound
            // ends the wait even if no notification arrives.
            second_asked.wait_for(lock, std::chrono::seconds(5), [&] { return server_.Requests().size() >= 2; });
            reply.body = "old";
        } else {
            reply.body = "new";
            second_asked.notify_all();
        }
        return reply;
    });
    w().组合框5.AddEntry("A");
    w().组合框5.AddEntry("B");
    // Picked while the first answer is awaited: the fetch lets this timer run.
    QTimer::singleShot(0, [&] { w().组合框5.ChooseEntry(2); });
    // Asks for pp1; the newer pick of entry 2, which asks for pp2, runs from inside this call.
    w().组合框5.ChooseEntry(1);
    // The late "old" answer to the earlier pick is dropped, so the list holds only the newer
    // answer.
    EXPECT_EQ(Entries(w().组合框6), (std::vector<std::string>{"选择线路名称", "new"}));
    EXPECT_EQ(Progress(), "数据查询完成");
}

// A list whose connection was cut is a failed query, not a shorter list ending in half a name.
TEST_F(PickersTest, ListCutShortIsAFailedQuery) {
    // The raw reply promises 100 bytes of body but sends fewer before the connection ends.
    testsupport::RawServer cut(testsupport::RawReply(
        "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + std::string("永定门,天安门,前")));
    program_->state().city_record.Replace(
        {"11", "beijing", "北京", ".localhost:" + std::to_string(cut.port()), "", ""});
    w().组合框1.ChooseEntry(0);
    // Nothing from the partial body reaches the list, not even the two whole names in it.
    EXPECT_EQ(Entries(w().组合框2), std::vector<std::string>{"请选择起点名称"});
    EXPECT_EQ(Progress(), "数据查询失败！");
}

}  // namespace

// 退出 chosen while the window thread waits on a stalled site: the fetch is given up at once
// and the program ends with exit code 0, instead of waiting out the 18 s time-out. A suite of
// its own, since an ended application cannot run another widget test.
#include <gtest/gtest.h>

#include <QTimer>
#include <chrono>
#include <functional>
#include <optional>

#include "app/program.h"
#include "desktop/menu_items.h"
#include "net/text_helpers.h"
#include "support/maker_site.h"
#include "support/recording_server.h"
#include "support/temp_dir.h"
#include "support/widget_test.h"

namespace {

using Clock = std::chrono::steady_clock;

class EndingDuringFetch : public ::testing::Test {
protected:
    EndingDuringFetch() {
        setup_.store_directory = dir_.gbk();
        setup_.result_page_path = dir_.gbk() + "/tmp.html";
        setup_.addresses = maker_site_.Addresses();
        setup_.answer_questions = [](const std::string&, const std::string&) { return false; };
    }

    std::string StalledAddress(const std::string& path) {
        return net::ConvertByteList(stalled_.Url(path));
    }

    // Starts the program, runs `start_fetch` from the event loop, chooses 退出 as soon as the
    // stalled site has the request, and gives how long the program took to end after that.
    Clock::duration EndWhileWaiting(const std::function<void(app::Program&)>& start_fetch) {
        program_.emplace(testsupport::App(), setup_);
        QTimer poll;
        poll.setInterval(5);
        QObject::connect(&poll, &QTimer::timeout, [&] {
            if (stalled_.Requests().empty()) return;
            poll.stop();
            exit_chosen_ = Clock::now();
            program_->command_menu().main_menu.Choose(desktop::kExitItem);
        });
        poll.start();
        QTimer::singleShot(30000, [] { testsupport::App().End(99); });  // a hang fails, not blocks
        program_->Start();
        if (start_fetch) QTimer::singleShot(0, [&] { start_fetch(*program_); });
        exit_code_ = testsupport::App().Run();
        const auto ended = Clock::now();
        stalled_.Release();
        return exit_chosen_ ? ended - *exit_chosen_ : Clock::duration::max();
    }

    testsupport::TempDir dir_;
    testsupport::MakerSite maker_site_;
    testsupport::RawServer stalled_{testsupport::RawReply("", true)};
    app::ProgramSetup setup_;
    std::optional<app::Program> program_;
    std::optional<Clock::time_point> exit_chosen_;
    int exit_code_ = -1;
};

constexpr auto kPromptly = std::chrono::milliseconds(1000);  // the slices are 20 ms

TEST_F(EndingDuringFetch, ConfigurationPageAtStartUp) {
    setup_.addresses.config_page = StalledAddress("/config.css");
    EXPECT_LT(EndWhileWaiting(nullptr), kPromptly);
    EXPECT_EQ(exit_code_, 0);
}

TEST_F(EndingDuringFetch, NewsPageAtStartUp) {
    setup_.addresses.news_page = StalledAddress("/news.html");
    EXPECT_LT(EndWhileWaiting(nullptr), kPromptly);
    EXPECT_EQ(exit_code_, 0);
}

TEST_F(EndingDuringFetch, CatalogueDownload) {
    setup_.addresses.catalogue_page = StalledAddress("/cities.html");
    EXPECT_LT(EndWhileWaiting([](app::Program& p) { p.main_window().更新.Click(); }), kPromptly);
    EXPECT_EQ(exit_code_, 0);
}

TEST_F(EndingDuringFetch, CategoryPicker) {
    EXPECT_LT(EndWhileWaiting([this](app::Program& p) {
                  p.state().city_record.Replace({"11", "beijing", "北京",
                                                 ".localhost:" + std::to_string(stalled_.port()),
                                                 "", ""});
                  p.main_window().组合框1.ChooseEntry(0);
              }),
              kPromptly);
    EXPECT_EQ(exit_code_, 0);
}

}  // namespace

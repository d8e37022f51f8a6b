// The window thread's longest stall (longest time without running its events) while the
// program queries tarnbay-site on loopback, on the honest site and under its fault modes:
//   transfer  换乘查询 clicked; a worker fetches, the window thread only shows the page
//   link      a line link of the transfer page followed; the window thread fetches the page
//   return    the return-trip link followed; the window thread fetches the way back
//   picker    a stop category chosen in 组合框1; the window thread fetches the name list
// Each row runs from the action until it is done (page shown, list filled, or a time-out).
// The whole catalogue update's stall is catalogue_bench's. Prints figures; passes nothing.
//
// Usage: stall_bench [RUNS] [--one-stall] [MODE...]
//   RUNS         runs of each row (default 1): the longest stall of all, the median time
//   MODE         only these site modes (honest, slow, reset, huge, badgbk, nul, nomarkers,
//                openscript, stall); all by default
//   --one-stall  only the picker under "stall": each stalled request waits out the 18 s
//                receive time-out, so the four actions there take 72 s (one run each)
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "app/program.h"
#include "program_on_site.h"
#include "support/stall_meter.h"
#include "toolkit/application.h"

namespace {

using Clock = std::chrono::steady_clock;

double Milliseconds(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// Runs the window thread's event loop, sleeping between events as the program's own loop
// does (a busy loop would take a core from the worker and the site), until `done` or the time
// is up.
bool RunEventsUntil(const std::function<bool()>& done, int timeout_ms) {
    if (done()) return true;
    QEventLoop loop;
    QTimer poll;
    poll.setTimerType(Qt::PreciseTimer);
    poll.setInterval(1);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done()) loop.quit();
    });
    QTimer give_up;
    give_up.setSingleShot(true);
    QObject::connect(&give_up, &QTimer::timeout, &loop, &QEventLoop::quit);
    poll.start();
    give_up.start(timeout_ms);
    loop.exec();
    return done();
}

struct Measure {
    double stall_ms = 0;
    double action_ms = 0;
    std::string outcome;
};

// One action under the stall meter: `act` starts it (and, for the window thread's own fetches,
// runs it whole), `done` tells when it is over.
Measure Run(testsupport::StallMeter& meter, const std::function<void()>& act,
            const std::function<bool()>& done, const std::function<std::string()>& outcome) {
    Measure m;
    meter.Start();
    const Clock::time_point start = Clock::now();
    act();
    const bool finished = RunEventsUntil(done, 30000);
    m.action_ms = Milliseconds(Clock::now() - start);
    meter.Stop();
    m.stall_ms = meter.LongestGapMs();
    m.outcome = finished ? outcome() : "not done in 30 s";
    return m;
}

struct Row {
    std::string mode;
    std::string action;
    std::vector<Measure> runs;
};

void PrintRow(const Row& row) {
    std::vector<double> times;
    double stall = 0;
    for (const Measure& m : row.runs) {
        times.push_back(m.action_ms);
        stall = std::max(stall, m.stall_ms);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-11s %-9s %10.1f %10.1f   %s\n", row.mode.c_str(), row.action.c_str(), stall,
                times[times.size() / 2], row.runs.back().outcome.c_str());
    std::fflush(stdout);
}

std::string LoadAverages() {
    std::ifstream file("/proc/loadavg");
    std::string one, five, fifteen;
    file >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

// The first link of the page file whose address starts with `prefix` ("&amp;" read as "&").
std::string LinkStartingWith(const std::filesystem::path& page_file, const std::string& prefix) {
    std::ifstream file(page_file, std::ios::binary);
    const std::string page((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::regex href("href=\"(" + prefix + "[^\"]*)\"");
    std::smatch match;
    if (!std::regex_search(page, match, href)) return "";
    return std::regex_replace(match[1].str(), std::regex("&amp;"), "&");
}

std::uintmax_t FileSize(const std::filesystem::path& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    return error ? 0 : size;
}

struct SiteMode {
    const char* name;
    std::optional<site::FaultMode> fault;
};

}  // namespace

int main(int argc, char** argv) {
    int runs = 1;
    bool one_stall = false;
    std::vector<std::string> chosen_modes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--one-stall") == 0) {
            one_stall = true;
        } else if (std::isalpha(static_cast<unsigned char>(argv[i][0]))) {
            chosen_modes.emplace_back(argv[i]);
        } else {
            runs = std::max(1, std::atoi(argv[i]));
        }
    }
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int qt_argc = 1;
    toolkit::Application application(qt_argc, argv);

    const std::unique_ptr<site::DataSet> data = bench::LoadSiteData("stall_bench");
    if (!data) return 1;
    // The maker's site stays honest: only the city's pages misbehave.
    const std::unique_ptr<site::SiteServer> honest = bench::StartSite(*data, {}, "stall_bench");
    if (!honest) return 1;
    std::filesystem::path directory;
    const app::ProgramSetup setup = bench::SetupOnSite("stall_bench", honest->port(), directory);
    const std::filesystem::path page_file = directory / "tmp.html";
    app::Program program(application, setup);
    program.Start();
    auto use_city_on = [&](int port) {
        program.state().city_record.Replace(
            {"1101", "beijing", "北京", ".bus.localhost:" + std::to_string(port), "", ""});
    };
    use_city_on(honest->port());

    app::MainWindow& w = program.main_window();
    toolkit::BrowserView& view = program.result_window().互联网浏览器1;
    testsupport::StallMeter meter;

    const auto page_outcome = [&] {
        return "page file " + std::to_string(FileSize(page_file)) + " B";
    };
    const auto transfer = [&]() -> Measure {
        w.编辑框1.SetText("永定门");
        w.编辑框2.SetText("奥体中心");
        return Run(
            meter, [&] { w.换乘查询.Click(); },
            [&] { return program.query_launcher().RunningWorkers() == 0; }, page_outcome);
    };
    // The fetch of a followed link runs inside FollowLink, on the window thread.
    const auto follow = [&](const std::string& href) -> Measure {
        return Run(
            meter, [&] { view.FollowLink(href); }, [] { return true; }, page_outcome);
    };
    const auto picker = [&]() -> Measure {
        return Run(
            meter, [&] { w.组合框1.ChooseEntry(0); }, [] { return true; },
            [&] { return std::to_string(w.组合框2.Count() - 1) + " names"; });
    };

    std::printf("window thread's longest stall per action against tarnbay-site on loopback "
                "(whole catalogue update: see catalogue_bench)\n");
    std::printf("load averages %s, %d run(s) per row, stall meter tick %d ms\n",
                LoadAverages().c_str(), runs, testsupport::StallMeter::kTickMs);
    std::printf("%-11s %-9s %10s %10s   %s\n", "mode", "action", "stall-ms", "action-ms",
                "outcome");

    // The floor: the event loop with nothing to do.
    PrintRow({"(none)", "idle",
              {Run(
                  meter, [] {},
                  [start = Clock::now()] { return Clock::now() - start > std::chrono::milliseconds(500); },
                  [] { return std::string("500 ms of an idle loop"); })}});
    // The first query opens the result window; the links are taken from its page.
    PrintRow({"honest", "first", {transfer()}});
    const std::string line_link = LinkStartingWith(page_file, "/x_");
    const std::string return_link = LinkStartingWith(page_file, "/so.php\\?k=p2p");
    if (line_link.empty() || return_link.empty()) {
        std::fprintf(stderr, "stall_bench: the honest transfer page has no line or return link\n");
        return 1;
    }

    const SiteMode modes[] = {
        {"honest", std::nullopt},
        {"slow", site::FaultMode::kSlow},
        {"reset", site::FaultMode::kReset},
        {"huge", site::FaultMode::kHuge},
        {"badgbk", site::FaultMode::kBadGbk},
        {"nul", site::FaultMode::kNul},
        {"nomarkers", site::FaultMode::kNoMarkers},
        {"openscript", site::FaultMode::kOpenScript},
        {"stall", site::FaultMode::kStall},
    };
    for (const SiteMode& mode : modes) {
        if (!chosen_modes.empty() &&
            std::find(chosen_modes.begin(), chosen_modes.end(), mode.name) == chosen_modes.end()) {
            continue;
        }
        std::unique_ptr<site::SiteServer> faulty;
        if (mode.fault) {
            faulty = bench::StartSite(*data, {site::FaultRule{*mode.fault, ""}}, "stall_bench");
            if (!faulty) return 1;
        }
        use_city_on(faulty ? faulty->port() : honest->port());
        const bool stalled = mode.fault == site::FaultMode::kStall;
        // A link is followed by its address alone (resolved against the page file's path),
        // so it needs no page of this site shown first.
        const int mode_runs = stalled ? 1 : runs;

        struct Action {
            const char* name;
            std::function<Measure()> measure;
        };
        const Action actions[] = {
            {"transfer", transfer},
            {"link", [&] { return follow(line_link); }},
            {"return", [&] { return follow(return_link); }},
            {"picker", picker},
        };
        for (const Action& action : actions) {
            const bool skip = stalled && one_stall && std::strcmp(action.name, "picker") != 0;
            if (skip) {
                std::printf("%-11s %-9s %10s %10s   %s\n", mode.name, action.name, "-", "-",
                            "skipped (--one-stall): waits out 18 s as the picker does");
                continue;
            }
            Row row{mode.name, action.name, {}};
            for (int i = 0; i < mode_runs; ++i) row.runs.push_back(action.measure());
            PrintRow(row);
        }
        if (faulty) faulty->Stop();
    }

    program.result_window().window.RequestClose();
    RunEventsUntil([&] { return program.query_launcher().RunningWorkers() == 0; }, 30000);
    honest->Stop();
    std::filesystem::remove_all(directory);
    return 0;
}

// The catalogue update against tarnbay-site on loopback: the whole update (catalogue page,
// 337 city scripts, 31 provinces split into city files) and the split's line search alone,
// the index next to a search from the top of tmp.dat for each city. Then the catalogue scan
// on the site's page and on 20 MB pages of markers that are never closed (or closed only once),
// and the window thread's longest stall during a whole update against each such page.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QCoreApplication>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <httplib.h>
#include <thread>

#include "catalogue/catalogue_download.h"
#include "catalogue/city_line_index.h"
#include "catalogue/city_split.h"
#include "data_set.h"
#include "net/fetch_page.h"
#include "net/text_search.h"
#include "catalogue_pages.h"
#include "site_server.h"
#include "support/stall_meter.h"
#include "toolkit/application.h"
#include "toolkit/pick_list.h"
#include "toolkit/status_bar.h"
#include "toolkit/tab_control.h"
#include "toolkit/window.h"

namespace {

struct Site {
    Site() {
        std::string error;
        data = site::LoadDataSet(site::DefaultDataDirectory(), error);
        if (!data) throw std::runtime_error(error);
        site::ServerOptions options;
        options.port = 0;
        server = std::make_unique<site::SiteServer>(*data, options);
        if (!server->Start(error)) throw std::runtime_error(error);
        host = "bus.localhost:" + std::to_string(server->port());
    }
    std::unique_ptr<site::DataSet> data;
    std::unique_ptr<site::SiteServer> server;
    std::string host;
};

Site& TheSite() {
    static Site site;
    return site;
}

struct ScratchDirectory {
    ScratchDirectory()
        : path(std::filesystem::temp_directory_path() /
               ("tarnbay_bench_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~ScratchDirectory() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

using Clock = std::chrono::steady_clock;

double MsBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

// The controls, the split and the download of one update against a site, with a fresh program
// directory.
class UpdateRig {
public:
    explicit UpdateRig(const std::string& host)
        : addresses_(net::RemoteAddressesFor(host, host)) {
        status_.AddPane("", 200);
        status_.AddPane("", 200);
    }

    // One whole update; the window thread runs its events until the update is over (the
    // download itself runs on it too). The stall meter covers all of it.
    void Run(testsupport::StallMeter& meter) {
        meter.Start();
        download_.DownloadCatalogue();
        while (split_.UpdateRunning() || split_.RunningSplits() > 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        meter.Stop();
    }
    int Headings() const { return headings_.Count(); }
    std::string Progress() const { return status_.PaneText(1); }
    const std::filesystem::path& Directory() const { return dir_.path; }

private:
    net::RemoteAddresses addresses_;
    ScratchDirectory dir_;
    toolkit::Window window_{toolkit::WindowStyle{}};
    toolkit::TabControl tabs_{window_.widget()};
    toolkit::StatusBar status_{window_.widget()};
    toolkit::PickList headings_{window_.widget()};
    toolkit::PickList names_{window_.widget()};
    const catalogue::UpdateControls controls_{window_, tabs_, {status_, 1}, headings_, names_};
    catalogue::CitySplit split_{controls_, catalogue::StoreIn(dir_.path.string()), catalogue::CurrentLocalTime, {},
                                {[this] { download_.CollectProvinceCities(); }, {}, {}}};
    catalogue::CatalogueDownload download_{controls_, addresses_, catalogue::StoreIn(dir_.path.string()), {},
                                          split_};
};

void BM_WholeUpdate(benchmark::State& state) {
    Site& site = TheSite();
    UpdateRig rig(site.host);
    testsupport::StallMeter meter;
    double longest_stall_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.Run(meter);
        state.SetIterationTime(MsBetween(start, Clock::now()) / 1e3);
        longest_stall_ms = std::max(longest_stall_ms, meter.LongestGapMs());
    }
    const std::string page = net::FetchPage("http://" + site.host + "/cities.html");
    const auto scripts = catalogue::FindAllGroups(page, "<a href=(.*?)><strong>").size();
    // One catalogue page for the headings and one per province, one fetch per script.
    state.counters["requests"] = static_cast<double>(1 + rig.Headings() + scripts);
    int city_files = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(rig.Directory() / "data")) {
        city_files += entry.is_regular_file() ? 1 : 0;
    }
    state.counters["city_files"] = city_files;
    state.counters["longest_stall_ms"] = longest_stall_ms;
}
BENCHMARK(BM_WholeUpdate)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// tmp.dat's lines and every city name of the catalogue, as the split sees them.
struct SplitInput {
    SplitInput() {
        Site& site = TheSite();
        const std::string page = net::FetchPage("http://" + site.host + "/cities.html");
        const auto blocks = catalogue::FindAllGroups(page, "<ul>(.*?)</ul>");
        for (std::size_t b = 1; b < blocks.size(); ++b) {
            for (std::string& name : catalogue::FindAllGroups(blocks[b], "<strong>(.*?)</strong>")) {
                names.push_back(std::move(name));
            }
        }
        for (std::size_t j = 1; j <= names.size(); ++j) {
            const std::string body =
                net::FetchPage("http://" + site.host + "/js/city" + std::to_string(j) + ".js");
            std::size_t start = 0;
            for (std::size_t end; (end = body.find('\n', start)) != std::string::npos;
                 start = end + 1) {
                lines.push_back(body.substr(start, end - start));
            }
            lines.push_back(body.substr(start));
        }
    }
    std::vector<std::string> lines;
    std::vector<std::string> names;
};

const SplitInput& Input() {
    static const SplitInput input;
    return input;
}

void BM_SplitSearchIndex(benchmark::State& state) {
    const SplitInput& input = Input();
    for (auto _ : state) {
        const catalogue::CityLineIndex index(input.lines);
        for (const std::string& name : input.names) {
            benchmark::DoNotOptimize(index.FirstLineWith(name));
        }
    }
    state.counters["cities"] = static_cast<double>(input.names.size());
    state.counters["lines"] = static_cast<double>(input.lines.size());
}
BENCHMARK(BM_SplitSearchIndex)->Unit(benchmark::kMicrosecond);

void BM_SplitSearchRewind(benchmark::State& state) {
    const SplitInput& input = Input();
    for (auto _ : state) {
        for (const std::string& name : input.names) {
            const std::string key = "cnct=\"" + name + "\"";
            for (const std::string& line : input.lines) {
                if (net::FindText(line, key) != net::npos) break;
            }
        }
    }
    state.counters["cities"] = static_cast<double>(input.names.size());
}
BENCHMARK(BM_SplitSearchRewind)->Unit(benchmark::kMicrosecond);

// The three patterns the update runs over the whole catalogue page.
constexpr const char* kPagePatterns[] = {"<a href=(.*?)><strong>", "<h1>(.*?)</h1>",
                                         "<ul>(.*?)</ul>"};

std::string Repeated(const std::string& unit, std::size_t size) {
    std::string text;
    text.reserve(size + unit.size());
    while (text.size() < size) text += unit;
    return text;
}

using NamedPages = std::vector<std::pair<std::string, std::string>>;

// Pages of about `size` bytes that cost seconds of matching at 20 MB before the scan was
// bounded: each marker never closed, or all of them closed once at the very end or start.
NamedPages AdversarialPages(std::size_t size) {
    const std::string closings = "><strong></h1></ul>";
    const std::string mixed = Repeated("<a href=x<h1>x<ul>x", size - closings.size());
    return {
        {"links_unclosed", Repeated("<a href=x", size)},
        {"headings_unclosed", Repeated("<h1>x", size)},
        {"blocks_unclosed", Repeated("<ul>x", size)},
        {"closed_once_at_the_end", mixed + closings},
        {"closed_once_at_the_start", closings + mixed},
    };
}

// 20 MB for the scan alone.
const NamedPages& ScannedPages() {
    static const NamedPages pages = AdversarialPages(20'000'000);
    return pages;
}

// The update keeps at most kBodyLimit bytes of a page: just below it, the whole page arrives
// and its closing texts at the very end are seen.
const NamedPages& UpdatePages() {
    static const NamedPages pages = AdversarialPages(net::kBodyLimit - 64);
    return pages;
}

void ScanCataloguePage(benchmark::State& state, const std::string& page) {
    std::size_t groups = 0;
    for (auto _ : state) {
        groups = 0;
        for (const char* pattern : kPagePatterns) {
            groups += catalogue::FindAllGroups(page, pattern).size();
        }
    }
    state.counters["MB"] = static_cast<double>(page.size()) / 1e6;
    state.counters["groups"] = static_cast<double>(groups);
}

// One page at /cities.html (and nothing else) on loopback; notes when its last byte went out
// (or the last one the client took).
class PageServer {
public:
    explicit PageServer(const std::string& page) : page_(page) {
        server_.Get("/cities.html", [this](const httplib::Request&, httplib::Response& response) {
            response.set_content_provider(
                page_.size(), "text/html",
                [this](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                    const std::size_t count = std::min<std::size_t>(length, 64 * 1024);
                    if (!sink.write(page_.data() + offset, count)) return false;
                    last_byte_ = Clock::now();  // the last page byte sent so far
                    return true;
                });
        });
        // Bound is listening: connections made before the accept loop runs wait in the queue.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~PageServer() {
        server_.stop();
        thread_.join();
    }
    std::string host() const { return "127.0.0.1:" + std::to_string(port_); }
    Clock::time_point LastByte() const { return last_byte_.load(); }

private:
    const std::string& page_;
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::atomic<Clock::time_point> last_byte_{};
};

// A whole update against an adversarial page: the window thread's longest stall and how long
// the update went on after the last byte of the last catalogue page.
void UpdateAgainstPage(benchmark::State& state, const std::string& page) {
    PageServer server(page);
    UpdateRig rig(server.host());
    testsupport::StallMeter meter;
    double longest_stall_ms = 0;
    double after_last_byte_ms = 0;
    for (auto _ : state) {
        const auto start = Clock::now();
        rig.Run(meter);
        const auto end = Clock::now();
        state.SetIterationTime(MsBetween(start, end) / 1e3);
        longest_stall_ms = std::max(longest_stall_ms, meter.LongestGapMs());
        after_last_byte_ms = std::max(after_last_byte_ms, MsBetween(server.LastByte(), end));
    }
    state.counters["longest_stall_ms"] = longest_stall_ms;
    state.counters["after_last_byte_ms"] = after_last_byte_ms;
    state.SetLabel(rig.Progress() == "更新失败..." ? "update failed" : "update done");
}

void RegisterPageBenchmarks() {
    benchmark::RegisterBenchmark("BM_CatalogueScan/site_page", [](benchmark::State& state) {
        ScanCataloguePage(state,
                          net::FetchPage("http://" + TheSite().host + "/cities.html"));
    })->Unit(benchmark::kMillisecond);
    for (const auto& [name, page] : ScannedPages()) {
        const std::string& text = page;
        benchmark::RegisterBenchmark(("BM_CatalogueScan/" + name).c_str(),
                                     [&text](benchmark::State& state) {
                                         ScanCataloguePage(state, text);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    for (const auto& [name, page] : UpdatePages()) {
        const std::string& text = page;
        benchmark::RegisterBenchmark(("BM_UpdateAgainst/" + name).c_str(),
                                     [&text](benchmark::State& state) {
                                         UpdateAgainstPage(state, text);
                                     })
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);  // a benchmark needs no display
    toolkit::Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RegisterPageBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    TheSite().server->Stop();
    return 0;
}

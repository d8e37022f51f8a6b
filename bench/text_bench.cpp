// Throughput of the page cutting tools on a 100 KB GBK page, in the shape the bus site sends:
// markup with Chinese stop names, a few script blocks, the answer near the end.
#include <benchmark/benchmark.h>

#include <string>

#include "net/remove_blocks_reference.h"
#include "net/text_helpers.h"

namespace {

std::string MakePage(std::size_t size) {
    std::string page = "<html><head><script>var a=1;</script></head><body>";
    int i = 0;
    while (page.size() < size - 200) {
        page += "<li><a href=\"/z_" + std::to_string(i) + "\">永定门外" + std::to_string(i) +
                "站</a> 途经：天安门东、王府井</li>\n";
        if (++i % 50 == 0) page += "<script type=\"text/javascript\">show(" + std::to_string(i) + ")</script>";
    }
    page += "<ul id=\"re_con\" class=\"r\"><li>1路</li></ul></div><div id=\"ft\"></div></body></html>";
    return page;
}

const std::string& Page() {
    static const std::string page = MakePage(100 * 1024);
    return page;
}

void BM_CutBetween(benchmark::State& state) {
    const std::string& page = Page();
    for (auto _ : state) {
        benchmark::DoNotOptimize(net::CutBetween(page, "<ul id=\"re_con\"", "</div><div id", true));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK(BM_CutBetween);

// 0.9 MB of short, all different script blocks, as a hostile linked page may hold them.
const std::string& ManyBlocksPage() {
    static const std::string page = [] {
        std::string text;
        for (int i = 0; i < 40000; ++i) {
            text += "<script>f(" + std::to_string(i) + ")</script>";
            if (i % 4 == 0) text += "<br>";
        }
        return text;
    }();
    return page;
}

using Removal = std::string (*)(const std::string&, const std::string&, const std::string&);

// Fast and reference side by side: /0 the 100 KB page, /1 the 40,000-block page.
void RemoveScriptBlocks(benchmark::State& state, Removal removal) {
    const std::string& page = state.range(0) == 0 ? Page() : ManyBlocksPage();
    for (auto _ : state) {
        benchmark::DoNotOptimize(removal(page, "<script", "</script>"));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * page.size()));
}
BENCHMARK_CAPTURE(RemoveScriptBlocks, fast, &net::RemoveBlocks)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(RemoveScriptBlocks, reference, &net::reference::RemoveBlocksReference)
    ->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();

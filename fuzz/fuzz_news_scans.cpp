#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "desktop/news_strip.h"
#include "fuzz_support.h"

namespace {

// True when the items stand in the page in their order without overlapping, so each is a piece
// of the page and together they are never longer than it.
bool InPageOrder(const std::string& page, const std::vector<std::string>& items) {
    std::size_t from = 0;
    for (const std::string& item : items) {
        const std::size_t at = page.find(item, from);
        if (at == std::string::npos) return false;
        from = at + item.size();
    }
    return true;
}

std::size_t Count(const std::string& page, const std::string& marker) {
    std::size_t count = 0;
    for (std::size_t at = page.find(marker); at != std::string::npos;
         at = page.find(marker, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page = fuzz::AsText(data, size);
    const std::vector<std::string> titles = desktop::ScanNewsTitles(page);
    const std::vector<std::string> links = desktop::ScanNewsLinks(page);
    // Both scans start from the same news marker: a page gives both lists or neither.
    FUZZ_CHECK(titles.empty() == links.empty());
    FUZZ_CHECK(InPageOrder(page, titles));
    FUZZ_CHECK(InPageOrder(page, links));
    // Each item but the last ends at its own closing marker, so the scans always end.
    FUZZ_CHECK(titles.size() <= Count(page, "</a>") + 1);
    FUZZ_CHECK(links.size() <= Count(page, "\"") + 1);
    return 0;
}

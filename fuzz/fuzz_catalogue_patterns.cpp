#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/catalogue_download.h"
#include "fuzz_support.h"

namespace {

// The four patterns the catalogue update reads its page with, each an opening text, a lazy
// group and a closing text.
struct Pattern {
    const char* regex;
    std::string_view open;
    std::string_view close;
};
constexpr Pattern kPatterns[] = {
    {"<a href=(.*?)><strong>", "<a href=", "><strong>"},
    {"<h1>(.*?)</h1>", "<h1>", "</h1>"},
    {"<ul>(.*?)</ul>", "<ul>", "</ul>"},
    {"<strong>(.*?)</strong>", "<strong>", "</strong>"},
};

// What such a pattern finds, by plain search in linear time: from the first opening text,
// the text up to the first closing text after it; then on after that closing text.
std::vector<std::string> PlainGroups(const std::string& text, const Pattern& pattern) {
    std::vector<std::string> groups;
    for (std::size_t from = 0;;) {
        const std::size_t open = text.find(pattern.open, from);
        if (open == std::string::npos) return groups;
        const std::size_t inner = open + pattern.open.size();
        const std::size_t close = text.find(pattern.close, inner);
        if (close == std::string::npos) return groups;
        groups.emplace_back(text, inner, close - inner);
        from = close + pattern.close.size();
    }
}

}  // namespace

// Run with a per-input time limit: a page a matcher takes quadratic time over shows as a
// time-out.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string page = fuzz::AsText(data, size);
    for (const Pattern& pattern : kPatterns) {
        const std::vector<std::string> found = catalogue::FindAllGroups(page, pattern.regex);
        const std::vector<std::string> expected = PlainGroups(page, pattern);
        // A matcher that gives up gives nothing, never a part that would pass for the whole.
        FUZZ_CHECK(found == expected || found.empty());
    }
    return 0;
}

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue/city_line_index.h"
#include "fuzz_support.h"
#include "net/text_search.h"

namespace {

constexpr std::string_view kKeyStart = "cnct=\"";
constexpr std::size_t kMostNames = 64;

// The first line holding cnct="NAME" at a character boundary, searched from the top.
const std::string* SearchFromTop(const std::vector<std::string>& lines, const std::string& name) {
    const std::string key = std::string(kKeyStart) + name + "\"";
    for (const std::string& line : lines) {
        if (net::FindText(line, key) != net::npos) return &line;
    }
    return nullptr;
}

// The names a line offers: the text after each cnct=" up to the next quote, and up to the
// quote after that (a name holding a quote).
void CollectNames(const std::string& line, std::vector<std::string>& names) {
    for (std::size_t at = net::FindText(line, kKeyStart);
         at != net::npos && names.size() < kMostNames;
         at = net::FindText(line, kKeyStart, at + 1)) {
        const std::size_t start = at + kKeyStart.size();
        const std::size_t quote = line.find('"', start);
        if (quote == std::string::npos) return;
        names.push_back(line.substr(start, quote - start));
        const std::size_t second = line.find('"', quote + 1);
        if (second != std::string::npos) names.push_back(line.substr(start, second - start));
    }
}

}  // namespace

// Input: a name on the first line, then the lines of the downloaded scripts.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = fuzz::AsText(data, size);
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin <= input.size();) {
        const std::size_t end = std::min(input.find('\n', begin), input.size());
        lines.push_back(input.substr(begin, end - begin));
        begin = end + 1;
    }
    std::vector<std::string> names = {lines.front()};
    lines.erase(lines.begin());
    for (const std::string& line : lines) CollectNames(line, names);

    const catalogue::CityLineIndex index(lines);
    for (const std::string& name : names) {
        const std::string* found = index.FirstLineWith(name);
        const std::string* expected = SearchFromTop(lines, name);
        FUZZ_CHECK((found == nullptr) == (expected == nullptr));
        FUZZ_CHECK(found == nullptr || *found == *expected);
    }
    return 0;
}

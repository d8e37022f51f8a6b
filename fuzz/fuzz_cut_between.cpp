#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "net/text_helpers.h"

// The input spells the two markers, then the text (see SpellMarkers).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = fuzz::SpellMarkers(data, size);
    if (!input) return 0;
    const auto& [start, end, text] = *input;
    const std::string inner = net::CutBetween(text, start, end, false);
    const std::string kept = net::CutBetween(text, start, end, true);
    for (const std::string* cut : {&inner, &kept}) {
        FUZZ_CHECK(cut->size() <= text.size());
        FUZZ_CHECK(cut->empty() || text.find(*cut) != std::string::npos);
    }
    // Keeping the start marker puts it in front of the same cut; an end marker found inside
    // the start marker leaves a piece of it.
    const std::size_t common = std::min(kept.size(), start.size());
    FUZZ_CHECK(kept.compare(0, common, start, 0, common) == 0);
    FUZZ_CHECK(inner.empty() || kept == start + inner);
    return 0;
}

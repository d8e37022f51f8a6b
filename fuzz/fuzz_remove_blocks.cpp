#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "fuzz_support.h"
#include "net/remove_blocks_reference.h"
#include "net/text_helpers.h"

// The fast removal against the plain reference, for markers spelled by the input (see
// SpellMarkers) and for the two pairs the program removes from every page.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto input = fuzz::SpellMarkers(data, size);
    if (!input) return 0;
    const std::pair<std::string, std::string> pairs[] = {
        {input->start, input->end}, {"<script", "</script>"}, {"<a class=\"ad\"", "</a>"}};
    for (const auto& [start, end] : pairs) {
        const std::string cleaned = net::RemoveBlocks(input->text, start, end);
        FUZZ_CHECK(cleaned == net::reference::RemoveBlocksReference(input->text, start, end));
        FUZZ_CHECK(cleaned.size() <= input->text.size());
    }
    return 0;
}

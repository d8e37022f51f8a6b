#include "net/text_search.h"

#include <string.h>  // memmem

#include <string>

#include "platform/gbk_bytes.h"

namespace net {
namespace {

// Byte-exact search from `from`, npos when absent.
std::size_t FindBytes(std::string_view text, std::string_view needle, std::size_t from) {
    if (from > text.size()) return npos;
    if (needle.empty()) return from;
    const void* hit = memmem(text.data() + from, text.size() - from, needle.data(), needle.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : npos;
}

}  // namespace

std::size_t FindText(std::string_view text, std::string_view needle, std::size_t from) {
    platform::BoundaryCursor cursor(text);
    for (std::size_t pos = FindBytes(text, needle, from); pos != npos;
         pos = FindBytes(text, needle, pos + 1)) {
        if (cursor.IsBoundary(pos)) return pos;
    }
    return npos;
}

std::size_t FindTextIgnoreCase(std::string_view text, std::string_view needle, std::size_t from) {
    const std::string lowered_text = platform::AsciiLower(text);
    const std::string lowered_needle = platform::AsciiLower(needle);
    // Lowering keeps every byte at its place, so the boundaries are those of the original.
    return FindText(lowered_text, lowered_needle, from);
}

}  // namespace net

#include "platform/gbk_bytes.h"

namespace platform {

bool BoundaryCursor::IsBoundary(std::size_t pos) {
    if (pos < settled_) return false;  // inside the character that ended at settled_
    std::size_t run_start = pos;
    while (run_start > settled_ && IsLeadByte(text_[run_start - 1])) --run_start;
    const bool boundary = (pos - run_start) % 2 == 0;
    settled_ = boundary ? pos : pos + 1;
    return boundary;
}

std::string_view CutToWholeCharacters(std::string_view text, std::size_t max_bytes) {
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + CharacterWidthAt(text, end);
        if (next > max_bytes) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string AsciiLower(std::string_view text) {
    std::string out(text);
    // A lead byte is no letter and stays; the byte after it is skipped, letter or not.
    for (std::size_t i = 0; i < out.size(); i += CharacterWidthAt(out, i)) {
        out[i] = LowerAsciiLetter(out[i]);
    }
    return out;
}

std::string AsciiUpper(std::string_view text) {
    std::string out(text);
    for (std::size_t i = 0; i < out.size(); i += CharacterWidthAt(out, i)) {
        out[i] = UpperAsciiLetter(out[i]);
    }
    return out;
}

bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); i += CharacterWidthAt(a, i)) {
        // Lead bytes are no letters, so they compare exactly here too.
        if (LowerAsciiLetter(a[i]) != LowerAsciiLetter(b[i])) return false;
        if (CharacterWidthAt(a, i) == 2 && a[i + 1] != b[i + 1]) return false;
    }
    return true;
}

bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix) {
    return text.size() >= prefix.size() &&
           SameIgnoringAsciiCase(text.substr(0, prefix.size()), prefix);
}

}  // namespace platform

#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// The byte rules of GBK texts, in one place: which byte starts a two-byte character, where
// characters begin, and ASCII letter case that never touches the second byte of a character.
// Everything above (searching, trimming, profiles, headers, text fields) asks here.
namespace platform {

// True when the byte starts a two-byte character. Every byte of 0x80 or above counts, so that
// a stray high byte pairs off the same way wherever it is read.
constexpr bool IsLeadByte(unsigned char byte) { return byte >= 0x80; }
constexpr bool IsLeadByte(char byte) { return IsLeadByte(static_cast<unsigned char>(byte)); }

// Bytes taken by the character that starts at `pos` (< text.size()): 2 for a lead byte with a
// byte after it, else 1 (a lead byte at the very end stands alone).
constexpr std::size_t CharacterWidthAt(std::string_view text, std::size_t pos) {
    return IsLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}

// Tells whether candidate positions are character boundaries. A byte below 0x80 is never a
// lead byte, so the position after it is always a boundary; from there the run of high bytes
// up to the candidate pairs off into two-byte characters. Candidates come in rising order and
// the last settled boundary moves with them, so a whole search reads each byte at most twice.
class BoundaryCursor {
public:
    explicit BoundaryCursor(std::string_view text) : text_(text) {}

    // True when `pos` is a character boundary; `pos` must not decrease between calls.
    bool IsBoundary(std::size_t pos);

private:
    std::string_view text_;
    std::size_t settled_ = 0;  // a known boundary at or before the next candidate
};

// The longest start of the text that fits in `max_bytes` bytes without cutting a character in
// two (a fixed-size text field would otherwise end in half a GBK character).
std::string_view CutToWholeCharacters(std::string_view text, std::size_t max_bytes);

// One ASCII letter in the other case; every other byte as it is.
constexpr char LowerAsciiLetter(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}
constexpr char UpperAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

// The text with ASCII capitals turned into small letters; bytes of two-byte characters stay.
std::string AsciiLower(std::string_view text);

// The text with ASCII small letters turned into capitals; bytes of two-byte characters stay.
std::string AsciiUpper(std::string_view text);

// Equal apart from the case of ASCII letters; both bytes of a two-byte character compare
// exactly, so a second byte that happens to be a letter is never folded.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b);

// True when `text` begins with `prefix`, compared as SameIgnoringAsciiCase does.
bool StartsWithIgnoringAsciiCase(std::string_view text, std::string_view prefix);

}  // namespace platform

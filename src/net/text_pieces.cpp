#include "net/text_pieces.h"

#include <limits>

#include "net/text_search.h"
#include "platform/gbk_bytes.h"

namespace net {
namespace {

// GBK bytes of the full-width blank and of the block of full-width ASCII forms. Written as
// byte values so that this file means the same under any execution character set.
constexpr unsigned char kFullWidthLead = 0xA1;
constexpr unsigned char kFullWidthBlankTrail = 0xA1;
constexpr unsigned char kFullWidthFormsLead = 0xA3;
constexpr unsigned char kFullWidthFormsFirstTrail = 0xA1;  // full-width '!'
constexpr unsigned char kFullWidthFormsLastTrail = 0xFE;   // full-width '~'

bool IsFullWidthBlankAt(const std::string& text, std::size_t pos) {
    return pos + 1 < text.size() && static_cast<unsigned char>(text[pos]) == kFullWidthLead &&
           static_cast<unsigned char>(text[pos + 1]) == kFullWidthBlankTrail;
}

}  // namespace

std::vector<std::string> SplitText(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    if (text.empty()) return pieces;
    if (separator.empty()) return {text};
    std::size_t piece_start = 0;
    for (std::size_t pos = FindText(text, separator); pos != npos;
         pos = FindText(text, separator, pos + separator.size())) {
        pieces.push_back(text.substr(piece_start, pos - piece_start));
        piece_start = pos + separator.size();
    }
    if (piece_start < text.size()) pieces.push_back(text.substr(piece_start));
    return pieces;
}

std::string TrimBlanks(const std::string& text) {
    std::size_t first = 0;
    while (first < text.size()) {
        if (text[first] == ' ') {
            ++first;
        } else if (IsFullWidthBlankAt(text, first)) {
            first += 2;
        } else {
            break;
        }
    }
    // From the end, without walking the whole text: the bytes of 0x80 or above just before a
    // character start pair off into characters, so their count tells where the last character
    // starts. Each byte is counted once, so a piece of megabytes costs one pass, not a list of
    // its characters.
    const auto high_run_before = [&](std::size_t pos) {
        std::size_t run = 0;
        while (pos - run > first && platform::IsLeadByte(text[pos - run - 1])) ++run;
        return run;
    };
    std::size_t last = text.size();
    std::size_t run = high_run_before(last);
    while (last > first) {
        if (run == 0) {  // a byte below 0x80: a blank, unless it ends a two-byte character
            const std::size_t before = high_run_before(last - 1);
            if (before % 2 == 1 || text[last - 1] != ' ') break;
            --last;
            run = before;
        } else {  // an odd run ends in a lone lead byte, which only the text's end can hold
            if (run % 2 == 1 || !IsFullWidthBlankAt(text, last - 2)) break;
            last -= 2;
            run -= 2;
        }
    }
    return text.substr(first, last - first);
}

std::string FullWidthToAscii(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        if (platform::CharacterWidthAt(text, i) == 1) {
            out += text[i++];
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto trail = static_cast<unsigned char>(text[i + 1]);
        if (byte == kFullWidthFormsLead && trail >= kFullWidthFormsFirstTrail &&
            trail <= kFullWidthFormsLastTrail) {
            out += static_cast<char>('!' + (trail - kFullWidthFormsFirstTrail));
        } else if (byte == kFullWidthLead && trail == kFullWidthBlankTrail) {
            out += ' ';
        } else {
            out.append(text, i, 2);
        }
        i += 2;
    }
    return out;
}

std::int64_t ReadWholeNumber(const std::string& text) {
    const std::string ascii = FullWidthToAscii(text);
    std::size_t i = 0;
    while (i < ascii.size() && (ascii[i] == ' ' || ascii[i] == '\t')) ++i;
    bool negative = false;
    if (i < ascii.size() && (ascii[i] == '+' || ascii[i] == '-')) negative = ascii[i++] == '-';
    constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
    std::int64_t magnitude = 0;
    bool saturated = false;
    for (; i < ascii.size() && ascii[i] >= '0' && ascii[i] <= '9'; ++i) {
        const int digit = ascii[i] - '0';
        if (magnitude > (kMax - digit) / 10) {
            saturated = true;
        } else if (!saturated) {
            magnitude = magnitude * 10 + digit;
        }
    }
    if (saturated) return negative ? std::numeric_limits<std::int64_t>::min() : kMax;
    return negative ? -magnitude : magnitude;
}

}  // namespace net

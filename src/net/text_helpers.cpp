/*
 * Two text helpers. CutBetween returns the text between the first start marker and the end marker
 * found from there. ConvertByteList turns bytes into a braced list of decimal numbers, or turns
 * such a list back into bytes.
 */
#include "net/text_helpers.h"

#include <string_view>

#include "net/text_pieces.h"
#include "net/text_search.h"

namespace net {

std::string CutBetween(const std::string& text, const std::string& start, const std::string& end,
                       bool keep_start) {
    const std::size_t start_pos = FindText(text, start);
    if (start_pos == npos) return {};
    // The end marker is looked for from the start marker's first byte, not after it.
    const std::size_t end_pos = FindText(text, end, start_pos);
    if (end_pos == npos) return {};
    const std::size_t from = keep_start ? start_pos : start_pos + start.size();
    // Since the end search begins at start_pos, an end marker inside the start marker is found
    // there. For example, start "ab" and end "a" in "xaby" give end_pos 1 and from 3, so the
    // result is empty.
    if (end_pos <= from) return {};
    return text.substr(from, end_pos - from);
}

std::string ConvertByteList(const std::string& text, bool force_decode) {
    // Text with no ';' is encoded, so "AB" becomes "{65;66}". A one-byte list such as "{65}" also
    // has no ';', so it is decoded only when force_decode is set.
    if (!force_decode && text.find(';') == std::string::npos) {
        std::string encoded = "{";
        for (std::size_t i = 0; i < text.size(); ++i) {
            if (i > 0) encoded += ';';
            encoded += std::to_string(static_cast<unsigned char>(text[i]));
        }
        encoded += '}';
        return encoded;
    }
    std::string digits;
    digits.reserve(text.size());
    for (char c : text) {
        if (c != '{' && c != '}') digits += c;
    }
    std::string decoded;
    for (const std::string& piece : SplitText(digits, ";")) {
        // Only the low eight bits of each number are kept, and a resulting zero byte is dropped,
        // so a piece reading 256 adds nothing.
        const auto byte = static_cast<unsigned char>(ReadWholeNumber(piece) & 0xFF);
        if (byte != 0) decoded += static_cast<char>(byte);
    }
    return decoded;
}

}  // namespace net

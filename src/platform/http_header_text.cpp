/*
 * Implements the line-level text helpers: percent-escaping of control bytes for the request line,
 * trimming, and header lookup and removal over CRLF-separated text. HasHeader and WithoutHeaders
 * both split with ForEachPiece, which treats '\r' and '\n' each as a separator and drops the empty
 * pieces between them.
 */
#include "platform/http_header_text.h"

#include "platform/gbk_bytes.h"

namespace platform {

std::string EscapeControlBytes(std::string_view text, bool blanks_too) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // With blanks, "a b\r" becomes "a%20b%0D"; the two hex digits are the byte's high and low
        // nibbles.
        if (byte < 0x20 || byte == 0x7F || (blanks_too && byte == 0x20)) {
            escaped += '%';
            escaped += kHex[byte >> 4];
            escaped += kHex[byte & 0x0F];
        } else {
            escaped += c;
        }
    }
    return escaped;
}

std::string EscapeObjectName(std::string_view object) {
    const std::string escaped = EscapeControlBytes(object, /*blanks_too=*/true);
    // "index.html" becomes "/index.html", and an empty name becomes "/".
    return (object.empty() || object.front() != '/') ? "/" + escaped : escaped;
}

std::string_view TrimSpacesAndTabs(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

bool HasHeader(std::string_view lines, std::string_view name) {
    bool found = false;
    ForEachPiece(lines, "\r\n", [&](std::string_view line) {
        const std::size_t colon = line.find(':');
        if (colon != std::string_view::npos &&
            SameIgnoringAsciiCase(TrimSpacesAndTabs(line.substr(0, colon)), name)) {
            found = true;
        }
    });
    return found;
}

std::string WithoutHeaders(std::string_view lines, std::initializer_list<std::string_view> names) {
    std::string kept;
    ForEachPiece(lines, "\r\n", [&](std::string_view line) {
        for (std::string_view name : names) {
            // Each line is tested alone; kept lines are rewritten with one CRLF each, and empty
            // lines disappear.
            if (HasHeader(line, name)) return;
        }
        kept.append(line).append("\r\n");
    });
    return kept;
}

}  // namespace platform

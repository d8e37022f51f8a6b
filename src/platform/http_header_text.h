#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

// The text of request lines and header lines: pieces between separators, header lines looked
// up by name (letter case ignored), and the escaping that keeps a text from ending a line early.
namespace platform {

// The text with its control bytes (below 0x20, and 0x7F) percent-escaped, and its blanks too
// when asked: what would end a request line or a header line early. Every other byte stays.
std::string EscapeControlBytes(std::string_view text, bool blanks_too);

// The object name as it goes into the request line, always with its leading "/".
std::string EscapeObjectName(std::string_view object);

// The text without the spaces and tabs at its ends, as around a header name or value.
std::string_view TrimSpacesAndTabs(std::string_view text);

// Calls `visit` for every piece of `text` between separators, empty pieces skipped.
template <typename Visit>
void ForEachPiece(std::string_view text, std::string_view separators, Visit visit) {
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) visit(text.substr(start, end - start));
        start = end + 1;
    }
}

// True when one of the header lines has the given name (letter case ignored).
bool HasHeader(std::string_view lines, std::string_view name);

// The lines without those of the given names.
std::string WithoutHeaders(std::string_view lines, std::initializer_list<std::string_view> names);

}  // namespace platform

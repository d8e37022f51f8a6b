#include "platform/profile.h"

#include <optional>
#include <string_view>

#include "platform/files.h"
#include "platform/gbk_bytes.h"

namespace platform {
namespace {

// The blanks trimmed around names and values. All lie below 0x40, so none of them can be the
// trail byte of a two-byte character and trimming never splits one.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Position of the first `c` that stands at a character boundary, or npos.
std::size_t FindAtBoundary(std::string_view text, char c) {
    for (std::size_t i = 0; i < text.size(); i += CharacterWidthAt(text, i)) {
        if (text[i] == c) return i;
    }
    return std::string_view::npos;
}

enum class LineKind { Blank, Comment, Section, Key, Other };

// One line of the file as the bytes lie on disk.
struct Line {
    std::size_t begin = 0;        // offset of the first byte
    std::size_t content_end = 0;  // offset just past the text, before CR LF or LF
    std::size_t end = 0;          // offset just past the line break, if any
    bool has_break = false;       // false only for a last line without LF
    LineKind kind = LineKind::Other;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // key value, trimmed
};

Line ParseLine(std::string_view file, std::size_t begin) {
    Line line;
    line.begin = begin;
    const std::size_t newline = file.find('\n', begin);
    line.has_break = newline != std::string_view::npos;
    line.end = line.has_break ? newline + 1 : file.size();
    line.content_end = line.has_break ? newline : file.size();
    // Only a CR just before LF belongs to the break; a lone CR stays part of the line.
    if (line.has_break && line.content_end > begin && file[line.content_end - 1] == '\r') {
        --line.content_end;
    }
    const std::string_view text = Trim(file.substr(begin, line.content_end - begin));
    if (text.empty()) {
        line.kind = LineKind::Blank;
    } else if (text.front() == ';') {
        line.kind = LineKind::Comment;
    } else if (text.front() == '[') {
        // Text after ']' is ignored; a header without ']' names what follows '[', so the
        // keys under it never fall into the section before.
        const std::string_view inside = text.substr(1);
        line.kind = LineKind::Section;
        line.name = Trim(inside.substr(0, FindAtBoundary(inside, ']')));
    } else if (const std::size_t equals = FindAtBoundary(text, '='); equals != text.npos) {
        line.kind = LineKind::Key;
        line.name = Trim(text.substr(0, equals));
        line.value = Trim(text.substr(equals + 1));
    }
    return line;
}

// Calls `visit(line)` for each line from the top while it returns true. One line at a time:
// the file may hold millions of them, and nothing is kept per line.
template <typename Visit>
void ForEachLine(std::string_view file, Visit visit) {
    for (std::size_t begin = 0; begin < file.size();) {
        const Line line = ParseLine(file, begin);
        if (!visit(line)) return;
        begin = line.end;
    }
}

// Where a section stands in the file and what a lookup of one key found there.
struct SectionLookup {
    std::optional<Line> header;        // the first header with the name
    std::optional<Line> last_content;  // last non-blank, non-comment line of that first block
    std::optional<Line> key;           // the first line with the key
};

// A section that appears more than once continues where it appears again; the first
// matching key in file order wins, and nothing after it matters to a reader or a writer.
SectionLookup Find(std::string_view file, std::string_view section, std::string_view key) {
    SectionLookup found;
    bool inside = false;
    bool in_first_block = false;
    ForEachLine(file, [&](const Line& line) {
        if (line.kind == LineKind::Section) {
            inside = SameIgnoringAsciiCase(line.name, section);
            in_first_block = inside && !found.header;
            if (in_first_block) {
                found.header = line;
                found.last_content = line;
            }
            return true;
        }
        if (!inside) return true;
        if (in_first_block && line.kind != LineKind::Blank && line.kind != LineKind::Comment) {
            found.last_content = line;
        }
        if (line.kind == LineKind::Key && !found.key && SameIgnoringAsciiCase(line.name, key)) {
            found.key = line;
            return false;
        }
        return true;
    });
    return found;
}

std::string_view WithoutOuterQuotes(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// A text the callers hand over as a C string ends at its first zero byte.
std::string_view UpToZero(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string Limited(std::string_view text, std::size_t limit) {
    return std::string(CutToWholeCharacters(UpToZero(text), limit));
}

// A value that begins or ends with a blank, or that stands in quotes of its own, goes inside
// one pair of double quotes: the reader trims blanks and removes one pair of outer quotes, so
// written bare it would come back changed.
std::string StoredValue(std::string_view value) {
    const bool blank_at_an_end = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted = value.size() >= 2 && WithoutOuterQuotes(value).size() != value.size();
    if (!blank_at_an_end && !quoted) return std::string(value);
    return "\"" + std::string(value) + "\"";
}

// True when the header and key lines the writer would put down read back, through the reader's
// own line parse, as exactly this section, key and value. Whatever would not (a line break,
// ']' ending a section early, '=' in a key, a key that reads as a comment or a header, a name
// ending in a lone lead byte that swallows its delimiter, a value past the read limit) is
// refused rather than written wrong.
bool ReadsBack(std::string_view section, std::string_view key, std::string_view value) {
    using namespace std::string_view_literals;
    for (const std::string_view text : {section, key, value}) {
        if (text.find_first_of("\r\n\0"sv) != text.npos) return false;  // bytes, not characters
    }
    const std::string header = "[" + std::string(section) + "]";
    const Line parsed_header = ParseLine(header, 0);
    if (parsed_header.kind != LineKind::Section || parsed_header.name != section) return false;
    const std::string key_line = std::string(key) + "=" + StoredValue(value);
    const Line parsed_key = ParseLine(key_line, 0);
    return parsed_key.kind == LineKind::Key && parsed_key.name == key &&
           WithoutOuterQuotes(parsed_key.value) == value &&
           CutToWholeCharacters(value, kProfileValueLimit).size() == value.size();
}

}  // namespace

std::string GetPrivateProfileString(const std::string& section, const std::string& key,
                                    const std::string& default_value, const std::string& path,
                                    std::size_t limit) {
    // Trailing blanks of the default are dropped, as the original routine does.
    std::string_view fallback = UpToZero(default_value);
    while (!fallback.empty() && IsBlank(fallback.back())) fallback.remove_suffix(1);
    const auto file = ReadWholeFile(path);
    if (!file) return Limited(fallback, limit);
    const SectionLookup found = Find(*file, Trim(section), Trim(key));
    if (!found.key) return Limited(fallback, limit);
    return Limited(WithoutOuterQuotes(found.key->value), limit);
}

bool WritePrivateProfileString(const std::string& section, const std::string& key,
                               const std::string& value, const std::string& path) {
    const std::string_view name = Trim(section);
    const std::string_view key_name = Trim(key);
    if (!ReadsBack(name, key_name, value)) return false;
    const std::string stored = StoredValue(value);
    std::string file;
    if (const auto old = ReadWholeFile(path)) {
        file = *old;
    } else if (PathExists(path)) {
        return false;  // there but unreadable: rewriting it would lose its content
    }
    const SectionLookup found = Find(file, name, key_name);
    std::string updated;
    if (found.key) {
        // The line keeps its key as the file spells it, and its own line break.
        const Line& line = *found.key;
        updated = file.substr(0, line.begin);
        updated.append(line.name).append("=").append(stored);
        updated.append(file, line.content_end);
    } else if (found.header) {
        const Line& anchor = *found.last_content;
        updated = file.substr(0, anchor.end);
        if (!anchor.has_break) updated += "\r\n";
        updated.append(key_name).append("=").append(stored).append("\r\n");
        updated.append(file, anchor.end);
    } else {
        updated = file;
        if (!updated.empty() && updated.back() != '\n') updated += "\r\n";
        updated.append("[").append(name).append("]\r\n");
        updated.append(key_name).append("=").append(stored).append("\r\n");
    }
    return WriteWholeFile(path, updated);
}

}  // namespace platform

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/profile.h"

namespace {

// The texts of a file's lines: LF ends a line, and a CR just before it belongs to the break.
std::vector<std::string> LineTexts(const std::string& file) {
    std::vector<std::string> lines;
    for (std::size_t begin = 0; begin < file.size();) {
        std::size_t end = file.find('\n', begin);
        const std::size_t next = end == std::string::npos ? file.size() : end + 1;
        if (end == std::string::npos) {
            end = file.size();
        } else if (end > begin && file[end - 1] == '\r') {
            --end;
        }
        lines.push_back(file.substr(begin, end - begin));
        begin = next;
    }
    return lines;
}

}  // namespace

// Input: section, key and value, then the file as it was (fields split by fuzz::Fields).
// A write is either refused and leaves the file as it was, or reads back as written and
// keeps every other line: it replaces the key's line, or adds the key (and its section).
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchDir() + "/writer.ini";
    const auto fields = fuzz::Fields(data, size, 4);
    if (!fields) return 0;
    const std::string& section = (*fields)[0];
    const std::string& key = (*fields)[1];
    const std::string& value = (*fields)[2];
    const std::string& before = (*fields)[3];
    // Longer values are cut when read, by design.
    if (value.size() > platform::kProfileValueLimit) return 0;
    if (!platform::WriteWholeFile(path, before)) return 0;

    const bool written = platform::WritePrivateProfileString(section, key, value, path);
    const std::string after = platform::ReadWholeFile(path).value_or("(unreadable)");
    if (!written) {
        FUZZ_CHECK(after == before);
        return 0;
    }
    // The default differs from the value, so a missing key cannot pass for it.
    const std::string read = platform::GetPrivateProfileString(section, key, "\x01" + value, path);
    FUZZ_CHECK(read == value);

    const std::vector<std::string> old_lines = LineTexts(before), new_lines = LineTexts(after);
    const std::size_t shorter = std::min(old_lines.size(), new_lines.size());
    std::size_t same_front = 0, same_back = 0;
    while (same_front < shorter && old_lines[same_front] == new_lines[same_front]) ++same_front;
    while (same_back < shorter - same_front && old_lines[old_lines.size() - 1 - same_back] ==
                                                   new_lines[new_lines.size() - 1 - same_back]) {
        ++same_back;
    }
    const std::size_t removed = old_lines.size() - same_front - same_back;
    const std::size_t added = new_lines.size() - same_front - same_back;
    FUZZ_CHECK((removed == 0 && added <= 2) || (removed == 1 && added == 1));
    return 0;
}

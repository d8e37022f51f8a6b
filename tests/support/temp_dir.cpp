/*
 * Gives each TempDir a fresh directory under the system temporary folder and removes it with all
 * its contents on destruction. Write and Read move raw bytes below it, and gbk and Utf8FromGbk
 * convert between the file system's UTF-8 names and the program's GBK names through the platform
 * converters.
 */
#include "support/temp_dir.h"

#include <stdlib.h>

#include <cerrno>
#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/gbk_names.h"

namespace testsupport {

TempDir::TempDir() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable buffer, and
    // afterwards it holds the name that was made.
    std::string pattern = (std::filesystem::temp_directory_path() / "tarnbay-XXXXXX").string();
    // Without its directory a test would write into the working directory: it stops here.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ignored;
    // The error_code form of remove_all keeps the destructor from throwing.
    if (created()) std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::gbk() const { return platform::Utf8ToGbk(path_.string()); }

void TempDir::Write(const std::filesystem::path& relative, const std::string& bytes) const {
    const auto target = path_ / relative;
    std::filesystem::create_directories(target.parent_path());
    std::ofstream(target, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::filesystem::path& relative) const {
    std::ifstream in(path_ / relative, std::ios::binary);
    // A missing file leaves the stream failed, so the iterator starts at its end and the result is
    // an empty string.
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Utf8FromGbk(const std::string& gbk) { return platform::GbkToUtf8(gbk); }

}  // namespace testsupport

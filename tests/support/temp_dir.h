#pragma once

#include <filesystem>
#include <string>

namespace testsupport {

// A fresh, empty directory for one test (mkdtemp: never one that another run or user holds),
// removed with everything in it afterwards. Throws when none can be made.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    bool created() const { return !path_.empty(); }
    // The directory as the file system names it (UTF-8).
    const std::filesystem::path& path() const { return path_; }
    // The directory as the program names it (GBK).
    std::string gbk() const;
    // A GBK path inside the directory, as the program would build it.
    std::string GbkPath(const std::string& gbk_name) const { return gbk() + "/" + gbk_name; }

    // Writes bytes to a file below the directory (UTF-8 relative path), making its folders.
    void Write(const std::filesystem::path& relative, const std::string& bytes) const;
    std::string Read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

// A GBK text (a literal of this project's sources) in UTF-8, for names on disk.
std::string Utf8FromGbk(const std::string& gbk);

// The bytes of a u8 literal as a plain string (UTF-8, whatever the execution character set).
inline std::string BytesOfU8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

}  // namespace testsupport

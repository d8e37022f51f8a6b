#include "platform/environment.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>

#include <filesystem>
#include <string_view>
#include <system_error>

#include "platform/gbk_bytes.h"
#include "platform/gbk_names.h"

namespace platform {
namespace {

// Names are compared as on the original system, where environment names ignore case.
std::string_view TempVariable() {
    for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
        const std::string_view text = *entry;
        const std::size_t equals = text.find('=');
        if (equals != std::string_view::npos &&
            SameIgnoringAsciiCase(text.substr(0, equals), "temp")) {
            return text.substr(equals + 1);
        }
    }
    return {};
}

std::string WithoutTrailingSeparators(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string SystemTemporaryDirectory() {
    std::error_code error;
    std::string system = WithoutTrailingSeparators(std::filesystem::temp_directory_path(error).string());
    // The root is no place for our files, whatever the fall-back resolved to.
    if (error || system.empty() || system == "/") system = "/tmp";
    return system;
}

// A real directory (not a link) that this user owns and nobody else may write or read.
bool IsPrivateDirectory(const std::string& path, bool follow_links) {
    struct stat info {};
    const int result = follow_links ? ::stat(path.c_str(), &info) : ::lstat(path.c_str(), &info);
    return result == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & 077) == 0;
}

// Makes `path` a private directory of ours, or tells that it cannot be one: a name that
// another user took first, or a link planted there, is never used.
bool MakePrivateDirectory(const std::string& path) {
    if (::mkdir(path.c_str(), 0700) != 0 && errno != EEXIST) return false;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid())
        return false;
    return (info.st_mode & 077) == 0 || ::chmod(path.c_str(), 0700) == 0;
}

// The directory for the page file when no "temp" is set: the user's runtime directory when the
// session has one, else "tarnbay-<uid>" in the system temporary directory; if another user or a
// link holds that name, a fresh private directory beside it, the same one for the whole run.
std::string PrivateTemporaryDirectory() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime != nullptr && runtime[0] == '/' &&
        IsPrivateDirectory(WithoutTrailingSeparators(runtime), /*follow_links=*/true)) {
        const std::string own = WithoutTrailingSeparators(runtime) + "/tarnbay";
        if (MakePrivateDirectory(own)) return own;
    }
    const std::string system = SystemTemporaryDirectory();
    const std::string own = system + "/tarnbay-" + std::to_string(::geteuid());
    if (MakePrivateDirectory(own)) return own;

    static std::mutex mutex;
    static std::map<std::string, std::string> made;  // taken name -> the directory made instead
    std::lock_guard lock(mutex);
    if (auto found = made.find(own); found != made.end() && IsPrivateDirectory(found->second, false))
        return found->second;
    std::string pattern = own + "-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) return own;  // nothing usable: writes there fail
    made[own] = pattern;
    return pattern;
}

}  // namespace

std::string TempDirectory() {
    const std::string_view value = TempVariable();
    if (!value.empty()) return WithoutTrailingSeparators(Utf8ToGbk(std::string(value)));
    return Utf8ToGbk(PrivateTemporaryDirectory());
}

}  // namespace platform

#include "catalogue/store_paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/files.h"
#include "platform/gbk_names.h"

namespace catalogue {
namespace {
std::string Join(const std::string& directory, const std::string& name) {
    return directory + platform::kPathSeparator + name;
}

// Programs installed for everyone: even a user who may write there (root) keeps no data there.
bool IsSystemProgramDirectory(const std::string& utf8) {
    for (const char* tree : {"/usr", "/bin", "/sbin", "/opt"}) {
        const std::string prefix(tree);
        if (utf8 == prefix || utf8.starts_with(prefix + "/")) return true;
    }
    return false;
}

std::string HomeDirectory() {
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry != nullptr && entry->pw_dir != nullptr ? entry->pw_dir : "/";
}

// $XDG_DATA_HOME when it is an absolute path (a relative one is to be ignored), else
// ~/.local/share.
std::string UserDataDirectory() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return xdg;
    return HomeDirectory() + "/.local/share";
}

// Makes the directory and its missing parents, new ones private to the user.
void MakeDirectories(const std::string& utf8) {
    for (std::size_t slash = utf8.find('/', 1);; slash = utf8.find('/', slash + 1)) {
        const std::string part = utf8.substr(0, slash);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return;
        if (slash == std::string::npos) return;
    }
}

}  // namespace

std::string ProgramDirectory() {
    char buffer[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (length <= 0) return ".";
    std::string path(buffer, static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = slash == 0 ? "/" : path.substr(0, slash);
    return platform::Utf8ToGbk(path);
}

std::string StoreDirectory(const std::string& program_directory) {
    const std::string utf8 = platform::GbkToUtf8(program_directory);
    if (!IsSystemProgramDirectory(utf8) && access(utf8.c_str(), W_OK) == 0) return program_directory;
    const std::string store = UserDataDirectory() + "/tarnbay";
    MakeDirectories(store);  // when it cannot be made, the first write says so
    return platform::Utf8ToGbk(store);
}

StorePaths StoreIn(const std::string& directory) {
    return {Join(directory, "tmp.ini"), Join(directory, "data"), Join(directory, "tmp.dat")};
}

std::string StorePaths::CityFile(const std::string& province, const std::string& city) const {
    return Join(Join(data, province), city);
}

}  // namespace catalogue

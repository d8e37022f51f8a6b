#include "data_directory.h"

#include <system_error>

// TARNBAY_SITE_DATA_DIR and TARNBAY_SITE_DATA_FROM_EXECUTABLE come from site/CMakeLists.txt,
// which installs the data set where the second one points.

namespace site {

namespace fs = std::filesystem;

std::string DataDirectoryFor(const fs::path& executable, const std::string& from_executable,
                             const std::string& built_in) {
    // A relative or unknown executable path would make the lookup depend on the working
    // directory.
    if (!executable.is_absolute()) return built_in;
    const fs::path installed = (executable.parent_path() / from_executable).lexically_normal();
    std::error_code error;
    return fs::is_directory(installed, error) ? installed.string() : built_in;
}

std::string DefaultDataDirectory() {
    std::error_code error;
    const fs::path self = fs::read_symlink("/proc/self/exe", error);
    return DataDirectoryFor(error ? fs::path() : self, TARNBAY_SITE_DATA_FROM_EXECUTABLE, TARNBAY_SITE_DATA_DIR);
}

}  // namespace site

#pragma once

#include <filesystem>
#include <string>

namespace site {

// Where tarnbay-site reads its data set when no --data is given: the installed tree beside its
// own executable (<prefix>/bin → <prefix>/share/tarnbay-site/data) when there is one, else the
// source tree's data directory, compiled in, so runs from the build tree need no install.
std::string DefaultDataDirectory();

// The rule behind it: `from_executable` taken relative to the directory of `executable` (an
// absolute path) when that is a directory, else `built_in`.
std::string DataDirectoryFor(const std::filesystem::path& executable, const std::string& from_executable,
                             const std::string& built_in);

}  // namespace site

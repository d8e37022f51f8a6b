/*
 * Checks how site::DataDirectoryFor picks a data directory from the executable path. A temporary
 * prefix holds three executables: one with a real data directory at the given relative location
 * beside it, one with nothing there, and one where that location is a plain file. In the cases
 * checked, only an absolute executable path with an existing directory beside it yields that
 * directory. Every other case, an empty path included, yields the built-in one.
 */
#include "data_directory.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// An install tree <prefix>/bin/tarnbay-site with or without <prefix>/share/tarnbay-site/data.
TEST(DataDirectory, InstalledDataBesideTheExecutableWinsElseTheBuiltInOne) {
    const testsupport::TempDir prefix;
    // This is resolved against the executable's directory, yet the expected result is the
    // normalized prefix/share/... path, without the bin/.. step.
    const std::string beside = "../share/tarnbay-site/data";
    const std::string built_in = "/source/site/data";
    const fs::path installed = prefix.path() / "share/tarnbay-site/data";
    prefix.Write("bin/tarnbay-site", "");
    prefix.Write("lonely/bin/tarnbay-site", "");
    prefix.Write("plain/share/tarnbay-site/data", "a file, not a directory");
    fs::create_directories(installed);

    struct Case {
        const char* name;
        fs::path executable;
        std::string expected;
    };
    const Case cases[] = {
        {"installed tree", prefix.path() / "bin/tarnbay-site", installed.string()},
        {"no data beside", prefix.path() / "lonely/bin/tarnbay-site", built_in},
        {"a file where the directory should be", prefix.path() / "plain/bin/tarnbay-site", built_in},
        // Relative to the working directory it could find anyone's data: never looked at.
        {"relative executable", "bin/tarnbay-site", built_in},
        {"unknown executable", fs::path(), built_in},
    };
    const fs::path working = fs::current_path();
    // From the prefix, the relative executable bin/... would lead to the real installed tree, so
    // its case proves that relative paths are not resolved.
    fs::current_path(prefix.path());
    for (const auto& c : cases)
        EXPECT_EQ(site::DataDirectoryFor(c.executable, beside, built_in), c.expected) << c.name;
    // EXPECT_EQ failures do not leave the loop, so this restore still runs after a failed case.
    fs::current_path(working);
}

}  // namespace

#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "catalogue/store_paths.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// Each case runs in a child process (this suite has no other threads, so the child may do
// anything), which sets the environment, asks, and answers whether it got `expected`. Root may
// write anywhere, so when the suite runs as root the child becomes the unprivileged user
// nobody, unless `as_root` asks for root itself.
bool StoreDirectoryIs(const std::string& program_directory, const char* home, const char* xdg,
                      const std::string& expected, bool as_root) {
    const pid_t child = fork();
    if (child == 0) {
        if (geteuid() == 0 && !as_root &&
            (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
            _exit(2);
        }
        home ? setenv("HOME", home, 1) : unsetenv("HOME");
        xdg ? setenv("XDG_DATA_HOME", xdg, 1) : unsetenv("XDG_DATA_HOME");
        const std::string got = catalogue::StoreDirectory(program_directory);
        if (got != expected) std::fprintf(stderr, "store in %s, expected %s\n", got.c_str(), expected.c_str());
        _exit(got == expected ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A directory the child may write: its own when it runs as nobody.
void OpenToTheChild(const fs::path& path) {
    if (geteuid() == 0) {
        ASSERT_EQ(chown(path.c_str(), kNobody, kNobody), 0) << path;
    }
}

TEST(StoreDirectory, BesideTheProgramOnlyWhereTheUserMayWrite) {
    const testsupport::TempDir temp;
    const fs::path writable = temp.path() / "portable";
    const fs::path locked = temp.path() / "installed";
    const fs::path home = temp.path() / "home";
    const fs::path xdg = temp.path() / "xdg";
    const fs::path root_xdg = temp.path() / "root-xdg";
    for (const fs::path& directory : {writable, locked, home, xdg, root_xdg}) fs::create_directory(directory);
    fs::permissions(temp.path(), fs::perms::owner_all | fs::perms::group_exec | fs::perms::others_exec);
    fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_exec);
    for (const fs::path& directory : {writable, home, xdg}) OpenToTheChild(directory);

    const std::string home_store = home.string() + "/.local/share/tarnbay";
    const std::string xdg_store = xdg.string() + "/tarnbay";
    struct Case {
        const char* what;
        std::string program_directory;
        const char* xdg_data_home;
        std::string expected;
        bool as_root;
    };
    const Case cases[] = {
        {"a folder of the user's", writable.string(), xdg.c_str(), writable.string(), false},
        {"a folder the user may not write", locked.string(), xdg.c_str(), xdg_store, false},
        {"no XDG_DATA_HOME", locked.string(), nullptr, home_store, false},
        {"a relative XDG_DATA_HOME is ignored", locked.string(), "share", home_store, false},
        // Even a user who may write there (root) keeps nothing among the system's programs.
        {"the system's programs", "/usr/bin", root_xdg.c_str(), root_xdg.string() + "/tarnbay", true},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(StoreDirectoryIs(c.program_directory, home.c_str(), c.xdg_data_home, c.expected,
                                     c.as_root))
            << c.what;
    }
    // Made on first use, private to the user; nothing beside a program the user may not write.
    for (const std::string& store : {home_store, xdg_store}) {
        struct stat made {};
        ASSERT_EQ(stat(store.c_str(), &made), 0) << store;
        EXPECT_EQ(made.st_mode & 0777, 0700u) << store;
        if (geteuid() == 0) {
            EXPECT_EQ(made.st_uid, kNobody) << store;
        }
    }
    EXPECT_TRUE(fs::is_empty(locked));
    EXPECT_TRUE(fs::is_empty(writable));
}

}  // namespace

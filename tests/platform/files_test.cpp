/*
 * Tests the file layer on a fresh scratch directory per test. Whole-file writes must leave the old
 * content and no temporary name when they fail. Appends refuse links, FIFOs and directories, and
 * reads accept only regular files. GBK names are stored as UTF-8 on disk. Path gives the GBK name
 * handed to the functions under test, and SystemPath gives the UTF-8 filesystem path used to plant
 * files and inspect results directly. Names lists what remains, so a stray temporary shows up as
 * an extra entry.
 */
#include "platform/files.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using platform::EntryKind;
using testsupport::BytesOfU8;

class Files : public ::testing::Test {
  protected:
    // A fatal failure here skips the test body, so no test writes anywhere when the scratch
    // directory could not be made.
    void SetUp() override { ASSERT_TRUE(dir_.created()); }

    // Narrow-literal names, as the platform functions take them; SystemPath instead expects UTF-8
    // bytes.
    std::string Path(const std::string& name) const { return dir_.GbkPath(name); }
    fs::path SystemPath(const std::string& utf8_name) const {
        return dir_.path() / utf8_name;
    }

    // Reads the bytes straight from disk without ReadWholeFile, so content checks do not depend on
    // the code under test. A missing file gives an empty string.
    static std::string Content(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Creates or truncates a file directly, to set up link targets and read-only files outside the
    // code under test.
    static void Plant(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Names in the directory, so a test sees any temporary left behind.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_.path())) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    testsupport::TempDir dir_;
};

TEST_F(Files, WholeFileRoundTripReplacesAndLeavesNoTemporary) {
    // Ten bytes including a zero byte, given with an explicit length so the string is not cut at
    // the zero. The first write is longer, so a leftover tail would show.
    const std::string bytes("\xFF\x00\r\n\x81\x41 end", 10);
    ASSERT_TRUE(platform::WriteWholeFile(Path("a.bin"), "old content that is longer"));
    ASSERT_TRUE(platform::WriteWholeFile(Path("a.bin"), bytes));
    EXPECT_EQ(platform::ReadWholeFile(Path("a.bin")), bytes);
    ASSERT_TRUE(platform::WriteWholeFile(Path("empty"), ""));
    EXPECT_EQ(platform::ReadWholeFile(Path("empty")), "");
    EXPECT_EQ(Names(), (std::vector<std::string>{"a.bin", "empty"}));
}

TEST_F(Files, KeepsThePermissionsOfTheFileItReplaces) {
    Plant(SystemPath("private"), "old");
    // Mode 0600 before the write; the replacement must carry it over instead of getting a default
    // mode.
    fs::permissions(SystemPath("private"), fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(platform::WriteWholeFile(Path("private"), "new"));
    EXPECT_EQ(fs::status(SystemPath("private")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
}

// A file with no write permission is left as it is (whoever runs us, as the read-only
// attribute binds the administrator too); its mode stays.
TEST_F(Files, LeavesAReadOnlyFileAsItIs) {
    Plant(SystemPath("tmp.ini"), "[Config]\r\n");
    fs::permissions(SystemPath("tmp.ini"), fs::perms::owner_read | fs::perms::group_read);
    // The write is refused, not forced by changing the mode. Content, mode and listing are all
    // checked afterwards.
    EXPECT_FALSE(platform::WriteWholeFile(Path("tmp.ini"), "new"));
    EXPECT_EQ(Content(SystemPath("tmp.ini")), "[Config]\r\n");
    EXPECT_EQ(fs::status(SystemPath("tmp.ini")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(Names(), (std::vector<std::string>{"tmp.ini"}));
}

// City files go into a province directory under data without ever following a link there.
TEST_F(Files, WritesInASubdirectoryNeverThroughALink) {
    const std::string data = Path("data");
    fs::create_directory(SystemPath("data"));
    // The province directory does not exist yet and is made by this call; the second call replaces
    // the file.
    ASSERT_TRUE(platform::WriteFileInSubdirectory(data, "北京市", "北京", "line"));
    EXPECT_EQ(platform::ReadWholeFile(data + "/北京市/北京"), "line");
    ASSERT_TRUE(platform::WriteFileInSubdirectory(data, "北京市", "北京", "newer"));
    EXPECT_EQ(platform::ReadWholeFile(data + "/北京市/北京"), "newer");

    fs::create_directory(SystemPath("elsewhere"));
    // linked is a directory link inside data. Writing under it must fail, and elsewhere must stay
    // empty.
    fs::create_directory_symlink(SystemPath("elsewhere"), SystemPath("data") / "linked");
    EXPECT_FALSE(platform::WriteFileInSubdirectory(data, "linked", "city", "line"));
    EXPECT_TRUE(fs::is_empty(SystemPath("elsewhere")));

    Plant(SystemPath("victim"), "secret");
    // A link to victim is planted where the city file goes. The write must replace the link itself
    // and leave victim unchanged.
    fs::create_symlink(SystemPath("victim"), SystemPath("data") / BytesOfU8(u8"北京市") / "planted");
    ASSERT_TRUE(platform::WriteFileInSubdirectory(data, "北京市", "planted", "line"));
    EXPECT_EQ(Content(SystemPath("victim")), "secret");
    EXPECT_FALSE(fs::is_symlink(SystemPath("data") / BytesOfU8(u8"北京市") / "planted"));

    // Parent references, slashes and empty names are refused for both parts. No x appears in the
    // scratch directory, one level above data.
    for (const auto& [directory, name] : {std::pair{"..", "x"}, std::pair{"a/b", "x"},
                                          std::pair{"p", ".."}, std::pair{"p", ""},
                                          std::pair{"", "x"}, std::pair{"p", "a/b"}}) {
        EXPECT_FALSE(platform::WriteFileInSubdirectory(data, directory, name, "x"))
            << directory << " " << name;
    }
    EXPECT_FALSE(fs::exists(SystemPath("x")));
}

TEST_F(Files, AppendsOnlyToAnExistingRegularFile) {
    ASSERT_TRUE(platform::WriteWholeFile(Path("log"), ""));
    EXPECT_TRUE(platform::AppendToFile(Path("log"), "A\r\n"));
    // The second append holds a zero byte, so its length is explicit; both appends land in order.
    EXPECT_TRUE(platform::AppendToFile(Path("log"), std::string("\x81\x00B", 3)));
    EXPECT_EQ(Content(SystemPath("log")), std::string("A\r\n\x81\x00B", 6));

    Plant(SystemPath("victim"), "secret");
    fs::create_symlink(SystemPath("victim"), SystemPath("link"));
    // Opening a FIFO with no reader for writing blocks by default, so the append has to refuse it
    // without waiting.
    ASSERT_EQ(mkfifo(SystemPath("fifo").c_str(), 0600), 0);  // no reader: must not hang
    fs::create_directory(SystemPath("dir"));
    // A missing file is not created. A link, a FIFO or a directory is refused, so an append only
    // extends an existing regular file.
    for (const char* name : {"missing", "link", "fifo", "dir"}) {
        EXPECT_FALSE(platform::AppendToFile(Path(name), "x")) << name;
    }
    EXPECT_EQ(Content(SystemPath("victim")), "secret");
    EXPECT_FALSE(fs::exists(SystemPath("missing")));
}

TEST_F(Files, ReplacesAPlantedLinkWithoutTouchingItsTarget) {
    Plant(SystemPath("victim"), "secret");
    fs::create_symlink(SystemPath("victim"), SystemPath("tmp.html"));
    ASSERT_TRUE(platform::WriteWholeFile(Path("tmp.html"), "page"));
    EXPECT_FALSE(fs::is_symlink(SystemPath("tmp.html")));
    EXPECT_EQ(Content(SystemPath("tmp.html")), "page");
    EXPECT_EQ(Content(SystemPath("victim")), "secret");
}

TEST_F(Files, FailedWriteKeepsOldContentAndLeavesNoTemporary) {
    Plant(SystemPath("keep"), "old");
    fs::create_directory(SystemPath("dir"));
    const std::string cases[] = {
        Path("missing/keep"),                       // directory does not exist
        Path("dir"),                                // a directory stands at the target
        Path("keep/child"),                         // parent is a file
        Path("keep") + std::string(1, '\0') + "x",  // a zero byte would name "keep"
    };
    // Each failure must leave keep as it was and add no temporary name.
    for (const auto& path : cases) EXPECT_FALSE(platform::WriteWholeFile(path, "new"));
    EXPECT_EQ(Content(SystemPath("keep")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"dir", "keep"}));
}

// A write that fails half-way (here: the file size limit, which binds root too).
TEST_F(Files, WriteFailingMidwayKeepsOldContent) {
    Plant(SystemPath("keep"), "old");
    // Lowers the soft file-size limit to 4096 bytes so the 100000-byte write fails part way.
    // SIGXFSZ is ignored first, because going past the limit would otherwise end the process. Both
    // are restored before the checks run.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto previous_handler = signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool written = platform::WriteWholeFile(Path("keep"), std::string(100000, 'x'));
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, previous_handler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Content(SystemPath("keep")), "old");
    EXPECT_EQ(Names(), (std::vector<std::string>{"keep"}));
}

TEST_F(Files, WriteIntoReadOnlyDirectoryFails) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into any directory";
    fs::create_directory(SystemPath("ro"));
    Plant(SystemPath("ro/keep"), "old");
    // Read and execute only: keep is still readable, but nothing in ro can be created or replaced.
    // Full rights come back afterwards so the scratch tree can be removed.
    fs::permissions(SystemPath("ro"), fs::perms::owner_read | fs::perms::owner_exec);
    EXPECT_FALSE(platform::WriteWholeFile(Path("ro/keep"), "new"));
    fs::permissions(SystemPath("ro"), fs::perms::owner_all);
    EXPECT_EQ(Content(SystemPath("ro/keep")), "old");
}

TEST_F(Files, ReadsOnlyRegularFiles) {
    fs::create_directory(SystemPath("dir"));
    ASSERT_EQ(mkfifo(SystemPath("fifo").c_str(), 0600), 0);
    // Missing paths, directories and FIFOs give std::nullopt rather than empty content, so an
    // empty file stays distinguishable.
    EXPECT_EQ(platform::ReadWholeFile(Path("missing")), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(Path("dir")), std::nullopt);
    EXPECT_EQ(platform::ReadWholeFile(Path("fifo")), std::nullopt);  // and does not hang
    EXPECT_EQ(platform::ReadLines(Path("missing")), std::nullopt);
}

TEST_F(Files, SplitsLinesAtLfDroppingTheCrBeforeIt) {
    using Lines = std::vector<std::string>;
    const struct {
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"\n\r\n", {"", ""}},
        {"a\rb\r\r\n", {"a\rb\r"}},  // only the CR just before LF goes
        {"x\r", {"x\r"}},
        {"北京\r\n广州\n", {"北京", "广州"}},
    };
    // The same file is rewritten for each row. An empty file gives no lines, a final LF adds no
    // empty line, and a lone trailing CR stays in its line.
    for (const auto& c : cases) {
        ASSERT_TRUE(platform::WriteWholeFile(Path("lines"), c.bytes));
        EXPECT_EQ(platform::ReadLines(Path("lines")), c.lines) << testing::PrintToString(c.bytes);
    }
}

TEST_F(Files, GbkNamesAreUtf8OnDiskAndGbkInListings) {
    ASSERT_TRUE(platform::CreateDirectory(Path("广东省")));
    ASSERT_TRUE(platform::WriteWholeFile(Path("广东省/广州"), "line"));
    ASSERT_TRUE(platform::WriteWholeFile(Path("北京"), "x"));
    EXPECT_TRUE(fs::is_directory(SystemPath(BytesOfU8(u8"广东省"))));
    EXPECT_EQ(Content(SystemPath(BytesOfU8(u8"广东省/广州"))), "line");
    EXPECT_EQ(Content(SystemPath(BytesOfU8(u8"北京"))), "x");
    // A dangling link is listed as EntryKind::Other, neither file nor directory.
    fs::create_symlink(SystemPath("nowhere"), SystemPath("dangling"));

    // GbkPath("") names the scratch directory itself. Listing order is not relied on, so entries
    // are sorted first.
    auto entries = platform::ListDirectory(dir_.GbkPath(""));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(entries.size(), 3u);
    // Sorted by GBK bytes: "dangling" < 北京 (B1B1) < 广东省 (B9E3).
    EXPECT_EQ(entries[0].name, "dangling");
    EXPECT_EQ(entries[0].kind, EntryKind::Other);
    EXPECT_EQ(entries[1].name, "北京");
    EXPECT_EQ(entries[1].kind, EntryKind::File);
    EXPECT_EQ(entries[2].name, "广东省");
    EXPECT_EQ(entries[2].kind, EntryKind::Directory);
    EXPECT_TRUE(platform::ListDirectory(Path("missing")).empty());
}

TEST_F(Files, DirectoriesExistenceAndDeletion) {
    ASSERT_TRUE(platform::WriteWholeFile(Path("file"), "x"));
    EXPECT_TRUE(platform::CreateDirectory(Path("d")));
    EXPECT_TRUE(platform::CreateDirectory(Path("d")));  // already there counts
    // A file at the path or a missing parent makes creation fail; parents are not made.
    EXPECT_FALSE(platform::CreateDirectory(Path("file")));
    EXPECT_FALSE(platform::CreateDirectory(Path("missing/d")));

    EXPECT_TRUE(platform::PathExists(Path("file")));
    EXPECT_TRUE(platform::PathExists(Path("d")));
    EXPECT_FALSE(platform::PathExists(Path("missing")));
    EXPECT_FALSE(platform::PathExists(""));
    EXPECT_TRUE(platform::IsDirectory(Path("d")));
    EXPECT_FALSE(platform::IsDirectory(Path("file")));

    EXPECT_FALSE(platform::DeleteFile(Path("d")));  // a directory is no file
    EXPECT_TRUE(platform::DeleteFile(Path("file")));
    EXPECT_FALSE(platform::DeleteFile(Path("file")));
    EXPECT_FALSE(platform::PathExists(Path("file")));
}

}  // namespace

#include "platform/environment.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/temp_dir.h"

namespace {

using testsupport::BytesOfU8;
namespace fs = std::filesystem;

// Each test runs with an environment of its own, and the real one comes back afterwards.
class Environment : public ::testing::Test {
  protected:
    void TearDown() override { environ = saved_; }

    std::string TempWith(const std::vector<std::string>& entries) {
        storage_ = entries;
        pointers_.clear();
        for (auto& entry : storage_) pointers_.push_back(entry.data());
        pointers_.push_back(nullptr);
        environ = pointers_.data();
        return platform::TempDirectory();
    }

  private:
    char** saved_ = environ;
    std::vector<std::string> storage_;
    std::vector<char*> pointers_;
};

TEST_F(Environment, FindsTempWhateverItsLetterCase) {
    const struct {
        std::vector<std::string> entries;
        std::string expected;
    } cases[] = {
        {{"TEMP=/home/u/t"}, "/home/u/t"},
        {{"Temp=/a"}, "/a"},
        {{"temp=/b"}, "/b"},
        {{"tEmP=/c"}, "/c"},
        {{"PATH=/bin", "TEMP=/first", "temp=/second"}, "/first"},
        {{"TEMP=/x/", "TMPDIR=/var"}, "/x"},
        {{"TEMP=//x//"}, "//x"},
        {{"TEMP=/"}, "/"},
        {{"TEMP=relative"}, "relative"},
        {{BytesOfU8(u8"TEMP=/tmp/北京")}, "/tmp/北京"},  // UTF-8 from the system, GBK to us
        {{"TEMP=/tmp/\xC3"}, "/tmp/?"},
    };
    for (const auto& c : cases) EXPECT_EQ(TempWith(c.entries), c.expected) << c.entries.back();
}

// Without "temp" the page file goes where only this user can write: nobody can plant a file
// or a link there for us to show or to write through.
TEST_F(Environment, WithoutTempUsesADirectoryPrivateToTheUser) {
    testsupport::TempDir scratch;
    ASSERT_TRUE(scratch.created());
    const std::string tmp = scratch.path().string();
    const std::string uid = std::to_string(::geteuid());
    const std::string runtime = tmp + "/run";
    fs::create_directory(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    const std::string open_runtime = tmp + "/open";
    fs::create_directory(open_runtime);
    fs::permissions(open_runtime, fs::perms::all, fs::perm_options::replace);
    const struct {
        std::vector<std::string> entries;
        std::string expected;
    } cases[] = {
        {{"TMPDIR=" + tmp}, tmp + "/tarnbay-" + uid},
        {{"TMPDIR=" + tmp, "TMP=/x", "Tmp=/y", "TEMPDIR=/z", "XTEMP=/w", "TEMP"},
         tmp + "/tarnbay-" + uid},
        {{"TMPDIR=" + tmp, "TEMP="}, tmp + "/tarnbay-" + uid},
        {{"TMPDIR=" + tmp, "XDG_RUNTIME_DIR=" + runtime}, runtime + "/tarnbay"},
        {{"TMPDIR=" + tmp, "XDG_RUNTIME_DIR=" + open_runtime}, tmp + "/tarnbay-" + uid},
        {{"TMPDIR=/", "XDG_RUNTIME_DIR=relative"}, "/tmp/tarnbay-" + uid},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TempWith(c.entries), c.expected) << testing::PrintToString(c.entries);
        EXPECT_EQ(fs::status(c.expected).permissions() & fs::perms::all, fs::perms::owner_all);
        EXPECT_FALSE(fs::is_symlink(c.expected));
    }
}

// A name taken first by a link or by another user is never used, nor written through.
TEST_F(Environment, PlantedPrivateDirectoryIsNotUsed) {
    testsupport::TempDir scratch;
    ASSERT_TRUE(scratch.created());
    const std::string tmp = scratch.path().string();
    const std::string own = tmp + "/tarnbay-" + std::to_string(::geteuid());
    fs::create_directory(tmp + "/theirs");
    fs::create_directory_symlink(tmp + "/theirs", own);
    const std::string chosen = TempWith({"TMPDIR=" + tmp});
    EXPECT_NE(chosen, own);
    EXPECT_EQ(chosen.rfind(own + "-", 0), 0u) << chosen;
    EXPECT_EQ(fs::status(chosen).permissions() & fs::perms::all, fs::perms::owner_all);
    EXPECT_EQ(TempWith({"TMPDIR=" + tmp}), chosen);  // the same one for the whole run

    if (::geteuid() != 0) return;  // only root can plant a directory of another user
    fs::remove(own);
    fs::create_directory(own);
    fs::permissions(own, fs::perms::all, fs::perm_options::replace);
    ASSERT_EQ(::chown(own.c_str(), 65534, 65534), 0);
    const std::string other = TempWith({"TMPDIR=" + tmp});
    EXPECT_NE(other, own);
    EXPECT_EQ(fs::status(own).permissions() & fs::perms::all, fs::perms::all);  // left alone
}

}  // namespace

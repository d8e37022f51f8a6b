/*
 * Tests GetPrivateProfileString and WritePrivateProfileString against a tmp.ini in a fresh scratch
 * directory. Read rows pin down parsing: ASCII names compared without case, blank trimming, quote
 * stripping, first match wins, GBK trail bytes compared exactly, and values cut to a byte limit on
 * a character boundary. Write rows compare the whole file afterwards, so any byte changed outside
 * the edited line shows. Refused writes and failures must leave the file as it was. Memory tests
 * bound the cost of huge files.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <optional>
#include <string>

#include "platform/files.h"
#include "support/temp_dir.h"

namespace {

using platform::GetPrivateProfileString;
using platform::WritePrivateProfileString;

class Profile : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(dir_.created()); }

    std::string ini() const { return dir_.GbkPath("tmp.ini"); }
    // Stores a whole raw file image through the file layer, replacing the previous row's file.
    void Plant(const std::string& bytes) { ASSERT_TRUE(platform::WriteWholeFile(ini(), bytes)); }
    std::optional<std::string> OnDisk() const { return platform::ReadWholeFile(ini()); }
    // Every read uses "DEF" as its default, so a missing key is told apart from an empty value.
    std::string Read(const std::string& section, const std::string& key,
                     std::size_t limit = platform::kProfileValueLimit) const {
        return GetPrivateProfileString(section, key, "DEF", ini(), limit);
    }

    testsupport::TempDir dir_;
};

struct ReadCase {
    const char* what;
    std::string file, section, key, value;
};

TEST_F(Profile, ReadsAsTheOriginalRoutine) {
    // Rules these rows set: only one pair of matching quotes at both ends is removed, and an empty
    // value comes back empty, not as the default. A line starting with ';' after blanks is
    // skipped. A '[' line opens a section even without ']' and ends the one before. Only LF ends a
    // line, so a lone CR stays inside it, and a zero byte ends the value. ASCII letters fold, but
    // trail bytes compare exactly, and bytes that form no valid line are passed over.
    const ReadCase cases[] = {
        {"plain CRLF", "[Config]\r\nUpdate=2011\r\n", "Config", "Update", "2011"},
        {"LF only", "[Config]\nUpdate=2011\n", "Config", "Update", "2011"},
        {"no final break", "[Config]\r\nUpdate=2011", "Config", "Update", "2011"},
        {"names ignore case", "[CONFIG]\r\nUPDATE=x\r\n", "config", "update", "x"},
        {"blanks trimmed", " [ Config ] \r\n \t Update \t=  a b \t\r\n", "Config", "Update", "a b"},
        {"blanks of the asked names", "[Config]\r\nk=v\r\n", " Config ", " k\t", "v"},
        {"double quotes", "[s]\r\nk=\" a \"\r\n", "s", "k", " a "},
        {"single quotes", "[s]\r\nk='a'\r\n", "s", "k", "a"},
        {"only one pair", "[s]\r\nk=\"\"a\"\"\r\n", "s", "k", "\"a\""},
        {"unmatched quotes", "[s]\r\nk=\"a'\r\n", "s", "k", "\"a'"},
        {"lone quote", "[s]\r\nk=\"\r\n", "s", "k", "\""},
        {"inner quotes", "[s]\r\nk=a\"b\"\r\n", "s", "k", "a\"b\""},
        {"empty value is no default", "[s]\r\nk=\r\n", "s", "k", ""},
        {"'=' in value", "[s]\r\nk=a=b\r\n", "s", "k", "a=b"},
        {"comment", "[s]\r\n;k=1\r\n  ; k=2\r\n", "s", "k", "DEF"},
        {"comment then key", "[s]\r\n;k=1\r\nk=2\r\n", "s", "k", "2"},
        {"first key wins", "[s]\r\nk=1\r\nK=2\r\n", "s", "k", "1"},
        {"key of another section", "[a]\r\nk=1\r\n[s]\r\nj=2\r\n", "s", "k", "DEF"},
        {"section met again", "[s]\r\nj=1\r\n[b]\r\nk=b\r\n[s]\r\nk=s\r\n", "s", "k", "s"},
        {"missing section", "[a]\r\nk=1\r\n", "s", "k", "DEF"},
        {"missing key", "[s]\r\nj=1\r\n", "s", "k", "DEF"},
        {"key before any section", "k=1\r\n[s]\r\n", "s", "k", "DEF"},
        {"line without '='", "[s]\r\nk\r\nk=2\r\n", "s", "k", "2"},
        {"text after ']'", "[s] ; note\r\nk=1\r\n", "s", "k", "1"},
        {"header without ']'", "[s\r\nk=1\r\n", "s", "k", "1"},
        {"header without ']' ends the section before", "[a]\r\n[s\r\nk=1\r\n", "a", "k", "DEF"},
        {"lone CR is part of the line", "[s]\r\nk=1\rj=2\r\n", "s", "j", "DEF"},
        {"zero byte ends the value", std::string("[s]\r\nk=ab\0cd\r\n", 14), "s", "k", "ab"},
        {"GBK names", "[Config]\r\n省=广东省\r\n市=广州\r\n", "Config", "市", "广州"},
        {"GBK section", "[城市]\r\n省=北京\r\n", "城市", "省", "北京"},
        // 丄 and 乤 differ only in a trail byte that is 'A' / 'a'.
        {"trail byte not folded", "[s]\r\n乤=lower\r\n", "s", "丄", "DEF"},
        {"trail byte exact", "[s]\r\n乤=lower\r\n丄=upper\r\n", "s", "丄", "upper"},
        // 乚's trail byte is ']': the header must not end inside the character.
        {"']' as trail byte", "[乚]\r\nk=1\r\n", "乚", "k", "1"},
        {"binary junk around", "\xFF\xFE[\r\n\x81\r\n[s]\r\n\x80=x\r\nk=1\r\n\xFF", "s", "k", "1"},
    };
    for (const auto& c : cases) {
        Plant(c.file);
        EXPECT_EQ(Read(c.section, c.key), c.value) << c.what;
    }
}

TEST_F(Profile, MissingFileGivesTheDefault) {
    EXPECT_EQ(Read("Config", "Update"), "DEF");
    // Trailing blanks of a default go, as the original routine does.
    EXPECT_EQ(GetPrivateProfileString("Config", "省", "广东 \t", ini()), "广东");
    // A directory at the path counts as a missing file, and the empty default comes back.
    EXPECT_EQ(GetPrivateProfileString("Config", "省", "", dir_.GbkPath("")), "");  // a directory
    EXPECT_FALSE(platform::PathExists(ini()));  // reading creates nothing
}

TEST_F(Profile, ValueIsCutToTheLimitAtACharacterBoundary) {
    const std::size_t limit = platform::kProfileValueLimit;
    const std::string a(limit - 1, 'a');  // one byte short of the limit
    // limit is the most bytes returned. A value of exactly limit bytes comes back whole, one byte
    // more loses its last byte, and a two-byte character that would end at limit+1 is dropped
    // whole. With limit 3, the four bytes of 北京 give only 北. Quotes are stripped before the cut,
    // and the default is cut the same way.
    const struct {
        const char* what;
        std::string stored;
        std::size_t limit;
        std::string expected;
    } cases[] = {
        {"fits", a + "b", limit, a + "b"},
        {"one byte over", a + "bc", limit, a + "b"},
        {"two-byte character straddles the limit", a + "北", limit, a},
        {"two-byte character ends at the limit", a.substr(1) + "北", limit, a.substr(1) + "北"},
        {"quotes go before the cut", "\"" + a + "bc\"", limit, a + "b"},
        {"small limit", "北京", 3, "北"},
        {"zero limit", "x", 0, ""},
        {"default cut too", "", 2, "DE"},
    };
    for (const auto& c : cases) {
        // An empty stored value leaves the key out, so that row checks the default.
        Plant(c.stored.empty() ? "[s]\r\n" : "[s]\r\nk=" + c.stored + "\r\n");
        EXPECT_EQ(Read("s", "k", c.limit), c.expected) << c.what;
    }
}

TEST_F(Profile, HugeLineWithoutBreakReadsDefinedly) {
    // Three million lead bytes with no line break. The cut lands one byte under the limit to keep
    // whole characters.
    Plant("[s]\r\nk=" + std::string(3'000'000, '\x81'));
    EXPECT_EQ(Read("s", "k").size(), platform::kProfileValueLimit - 1);  // whole characters
    // A header of three million bytes with no ']' and no break names a section other than s, so
    // the read must finish with the default.
    Plant("[" + std::string(3'000'000, 's'));
    EXPECT_EQ(Read("s", "k"), "DEF");
}

// Peak memory of this process so far, in bytes (each test runs in a process of its own).
long PeakMemory() {
    // On Linux ru_maxrss is in kilobytes, hence the factor 1024. The peak never falls, so a
    // difference measures growth.
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss * 1024L;
}

// Millions of lines cost their bytes, not a record each: reading and writing a 20 MB file of
// empty lines stays within a small multiple of the file.
TEST_F(Profile, MillionsOfLinesCostTheirBytesOnly) {
    // Ten million CRLF empty lines, 20 MB, with the section at the very end, so every line is
    // passed before the key is found.
    std::string file(20 * 1024 * 1024, '\n');
    for (std::size_t i = 0; i < file.size(); i += 2) file[i] = '\r';
    Plant(file + "[Config]\r\nUpdate=2026-12-12\r\n");
    // The buffer is freed, but the baseline peak already includes it. The later bound therefore
    // counts only what reads and the rewrite add.
    file = std::string();
    const long before = PeakMemory();
    EXPECT_EQ(Read("Config", "Update"), "2026-12-12");
    EXPECT_EQ(Read("Config", "missing"), "DEF");
    EXPECT_TRUE(WritePrivateProfileString("Config", "省", "北京市", ini()));
    EXPECT_EQ(Read("Config", "省"), "北京市");
#ifndef __SANITIZE_ADDRESS__  // AddressSanitizer keeps freed memory aside, so peaks add up
    // Growth must stay under three times the file size across two reads, one rewrite and one more
    // read.
    EXPECT_LT(PeakMemory() - before, 3L * 20 * 1024 * 1024);
#endif
    // Keeps before used when the check is compiled out.
    static_cast<void>(before);
}

TEST_F(Profile, WriteCreatesTheFile) {
    ASSERT_TRUE(WritePrivateProfileString("Config", "省", "广东省", ini()));
    // A missing file is created with the header, the key line and CRLF breaks.
    EXPECT_EQ(OnDisk(), "[Config]\r\n省=广东省\r\n");
}

struct WriteCase {
    const char* what;
    std::string before, section, key, value, after;
};

// Every byte outside the changed line must survive, so each case compares the whole file.
TEST_F(Profile, WriteChangesOnlyWhatItMust) {
    // Rules these rows set: an existing key is rewritten in place, keeping the file's spelling of
    // the key and its line break and dropping blanks around '=', and a replaced last line without
    // a break gets none. A new key goes right after the section's last key line, or right after
    // the header when the section has none. A new section goes at the end, after a CRLF is added
    // when the last line has no LF. A value with blanks at its ends is written in quotes.
    const WriteCase cases[] = {
        {"empty file", "", "Config", "k", "v", "[Config]\r\nk=v\r\n"},
        {"replaced in place", "; head\r\n[Config]\r\nUpdate=old\r\nz=1\r\n\r\n[B]\r\nx\xFF\r\n",
         "Config", "Update", "2011年1月1日",
         "; head\r\n[Config]\r\nUpdate=2011年1月1日\r\nz=1\r\n\r\n[B]\r\nx\xFF\r\n"},
        {"replacement keeps the file's key and line break", "[config]\n  UPDATE = old  \nz=1\n",
         "Config", "update", "new", "[config]\nUPDATE=new\nz=1\n"},
        {"replacement at the end without break", "[s]\r\nk=old", "s", "k", "new", "[s]\r\nk=new"},
        {"first of two keys replaced", "[s]\r\nk=1\r\nk=2\r\n", "s", "K", "9",
         "[s]\r\nk=9\r\nk=2\r\n"},
        {"new key after the last key, not after blanks or comments",
         "[Config]\r\na=1\r\n\r\n; trailer\r\n[B]\r\nb=2\r\n", "Config", "c", "3",
         "[Config]\r\na=1\r\nc=3\r\n\r\n; trailer\r\n[B]\r\nb=2\r\n"},
        {"new key in a section without keys", "[Config]\r\n; only a note\r\n[B]\r\n", "Config", "k",
         "v", "[Config]\r\nk=v\r\n; only a note\r\n[B]\r\n"},
        {"new key after a last line without break", "[Config]\r\na=1", "Config", "k", "v",
         "[Config]\r\na=1\r\nk=v\r\n"},
        {"commented key is not replaced", "[s]\r\n;k=old\r\n", "s", "k", "v",
         "[s]\r\nk=v\r\n;k=old\r\n"},
        {"new section at the end", "[A]\r\na=1\r\n\r\n", "Config", "k", "v",
         "[A]\r\na=1\r\n\r\n[Config]\r\nk=v\r\n"},
        {"new section after a last line without break", "[A]\r\na=1", "Config", "k", "v",
         "[A]\r\na=1\r\n[Config]\r\nk=v\r\n"},
        {"new section after a lone CR", "x\r", "s", "k", "v", "x\r\r\n[s]\r\nk=v\r\n"},
        {"GBK key added beside another", "[Config]\r\n省=广东省\r\n", "Config", "市", "广州",
         "[Config]\r\n省=广东省\r\n市=广州\r\n"},
        {"trail-byte twin is another key", "[s]\r\n乤=x\r\n", "s", "丄", "y",
         "[s]\r\n乤=x\r\n丄=y\r\n"},
        {"value with blanks at its ends goes in quotes", "", "s", "k", " \"v\" ",
         "[s]\r\nk=\" \"v\" \"\r\n"},
    };
    for (const auto& c : cases) {
        Plant(c.before);
        ASSERT_TRUE(WritePrivateProfileString(c.section, c.key, c.value, ini())) << c.what;
        EXPECT_EQ(OnDisk(), c.after) << c.what;
    }
}

// Whatever a write accepts reads back exactly; blanks and quotes at a value's ends included.
TEST_F(Profile, ValuesWithBlanksOrQuotesAtTheirEndsReadBack) {
    // Each value overwrites the one before under the same key, so only the last stays in the file.
    for (const std::string value : {" lead", "trail ", "\t北京 ", "\"quoted\"", "'single'", "\"",
                                    "\"\"", "a \"b\" c", "x\x81"}) {
        ASSERT_TRUE(WritePrivateProfileString("Config", "市", value, ini())) << value;
        EXPECT_EQ(Read("Config", "市"), value);
    }
    // Written bare when nothing at its ends would be lost, as the original routine writes it.
    EXPECT_EQ(OnDisk(), "[Config]\r\n市=x\x81\r\n");
}

TEST_F(Profile, WrittenValuesReadBack) {
    ASSERT_TRUE(WritePrivateProfileString("Config", "省", "广东省", ini()));
    ASSERT_TRUE(WritePrivateProfileString("Config", "市", "广州", ini()));
    ASSERT_TRUE(WritePrivateProfileString("Config", "Update", "2011年1月1日", ini()));
    // The lowercase section name updates the existing [Config] instead of adding one, and keys
    // keep their first-written order.
    ASSERT_TRUE(WritePrivateProfileString("config", "省", "北京", ini()));
    EXPECT_EQ(Read("Config", "省"), "北京");
    EXPECT_EQ(Read("Config", "市"), "广州");
    EXPECT_EQ(Read("Config", "Update"), "2011年1月1日");
    EXPECT_EQ(OnDisk(), "[Config]\r\n省=北京\r\n市=广州\r\nUpdate=2011年1月1日\r\n");
}

// Texts that would not read back as written are refused, and the file stays as it was.
TEST_F(Profile, WriteRefusesWhatWouldCorruptTheFile) {
    const std::string before = "[s]\r\nk=1\r\n";
    // Refused: line breaks anywhere, '=' in a key, ']' in a section, a key starting with ';' or
    // with '[' after blanks, a zero byte, names ending in a lone lead byte, and a value longer
    // than kProfileValueLimit.
    const struct {
        std::string section, key, value;
    } cases[] = {
        {"s", "k", "a\r\nj=2"}, {"s", "k", "a\nb"}, {"s", "k\r\n", "v"},
        {"s\n[t]", "k", "v"},   {"s", "a=b", "v"},  {"s]", "k", "v"},
        {"s", ";k", "v"},       {"s", " [k", "v"},  {"s", "k", std::string("a\0b", 3)},
        // A lone lead byte before a line break must not hide the break.
        {"s", "k", "x\x81\nUpdate=2099"}, {"s", "k\x81\n", "v"}, {"s\x81\r", "k", "v"},
        // A name ending in half a character swallows its delimiter and never reads back.
        {"s\x81", "k", "v"}, {"s", "k\x81", "v"},
        {"s", "k", std::string(platform::kProfileValueLimit + 1, 'v')},
    };
    for (const auto& c : cases) {
        Plant(before);
        EXPECT_FALSE(WritePrivateProfileString(c.section, c.key, c.value, ini()))
            << testing::PrintToString(c.section + "|" + c.key + "|" + c.value);
        // The file is planted again for each row and must match byte for byte after the refusal.
        EXPECT_EQ(OnDisk(), before);
    }
}

TEST_F(Profile, WriteFailureIsReportedAndChangesNothing) {
    // The parent directory is missing, so the write fails.
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", dir_.GbkPath("missing/tmp.ini")));
    ASSERT_TRUE(platform::CreateDirectory(ini()));  // a directory where the file should be
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", ini()));
    EXPECT_TRUE(platform::IsDirectory(ini()));
    // The directory stays, and nothing was written into it.
    EXPECT_TRUE(platform::ListDirectory(ini()).empty());
}

}  // namespace

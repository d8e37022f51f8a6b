#include "platform/gbk_bytes.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(GbkBytes, CutToWholeCharactersNeverSplitsACharacter) {
    struct Case {
        std::string text;
        std::size_t max_bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"abc", 5, "abc"},
        {"abcdef", 3, "abc"},
        {"a欢迎", 3, "a欢"},  // "欢" whole, no room for "迎"
        {"a欢迎", 4, "a欢"},    // the lead byte of "迎" alone would be half a character
        {"欢迎", 4, "欢迎"},
        {"", 0, ""},
        {"欢", 1, ""},
        {"ab\xB1", 2, "ab"},  // a dangling lead byte at the end counts as one byte
    };
    for (const Case& c : cases) {
        EXPECT_EQ(platform::CutToWholeCharacters(c.text, c.max_bytes), c.expected)
            << "text: " << c.text << " max: " << c.max_bytes;
    }
}

// "\xB1" "A" is one two-byte character whose trail byte is the letter 'A'.
TEST(GbkBytes, AsciiCaseNeverTouchesTrailBytes) {
    EXPECT_EQ(platform::AsciiLower("HOST\xB1" "A"), "host\xB1" "A");
    EXPECT_EQ(platform::AsciiUpper("post\xB1" "a"), "POST\xB1" "a");
    EXPECT_TRUE(platform::SameIgnoringAsciiCase("Content-Type", "content-type"));
    EXPECT_FALSE(platform::SameIgnoringAsciiCase("\xB1" "A", "\xB1" "a"));
    EXPECT_FALSE(platform::SameIgnoringAsciiCase("temp", "temps"));
    EXPECT_TRUE(platform::StartsWithIgnoringAsciiCase("HTTP/1.1 200", "http/"));
    EXPECT_FALSE(platform::StartsWithIgnoringAsciiCase("HTT", "http/"));
}

}  // namespace

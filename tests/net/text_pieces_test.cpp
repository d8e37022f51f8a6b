#include "net/text_pieces.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using Pieces = std::vector<std::string>;

TEST(TextPieces, SplitKeepsInnerAndLeadingEmptyPieces) {
    struct Case {
        std::string text;
        std::string separator;
        Pieces expected;
    };
    const Case cases[] = {
        {"", ",", {}},
        {"a", ",", {"a"}},
        {"a,b,c", ",", {"a", "b", "c"}},
        {",a,,b", ",", {"", "a", "", "b"}},
        {"a,b,", ",", {"a", "b"}},
        {",", ",", {""}},
        {"a,,", ",", {"a", ""}},
        {"一路,二路", ",", {"一路", "二路"}},
        // "\xB1," is one character whose trail byte is ','; it is no separator.
        {"\xB1,x,y", ",", {"\xB1,x", "y"}},
        {"a<>b", "<>", {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::SplitText(c.text, c.separator), c.expected) << "text: " << c.text;
    }
}

TEST(TextPieces, TrimRemovesAsciiAndFullWidthBlanks) {
    struct Case {
        std::string text;
        std::string expected;
    };
    const Case cases[] = {
        {"", ""},
        {"   ", ""},
        {"  a b  ", "a b"},
        {"　站名　", "站名"},
        {" 　 永定门 　", "永定门"},
        {"　", ""},
        // "\xA1\xA1" inside "\xB0\xA1\xA1\xA1": the blank bytes straddle a character.
        {"\xB0\xA1\xA1\xA1", "\xB0\xA1"},
        {"\xA1\xA1\xB0\xA1", "\xB0\xA1"},
        {"x\xA1", "x\xA1"},  // a lone lead byte at the end is kept
        {"\t tab", "\t tab"},
        {"a\x81 ", "a\x81 "},          // the blank is the second byte of a character
        {"a\x81\xA1\xA1 ", "a\x81\xA1\xA1 "},  // the blank is the trail of "\xA1 "
        {"a\x81\xA1\xA1\xA1", "a\x81\xA1"},
        {"\xA1\xA1\xA1\xA1 \xA1", "\xA1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::TrimBlanks(c.text), c.expected) << "text: " << c.text;
    }
}

// Trimming from the end counts the bytes of two-byte characters instead of listing every
// character; the same result as a walk from the start, on texts built to confuse the count.
TEST(TextPieces, TrimAgreesWithAWalkFromTheStart) {
    const auto walked = [](const std::string& text) {
        std::vector<std::size_t> starts;
        for (std::size_t i = 0; i < text.size();) {
            starts.push_back(i);
            i += static_cast<unsigned char>(text[i]) >= 0x80 && i + 1 < text.size() ? 2 : 1;
        }
        const auto blank = [&](std::size_t k) {
            const std::size_t end = k + 1 < starts.size() ? starts[k + 1] : text.size();
            const std::string character = text.substr(starts[k], end - starts[k]);
            return character == " " || character == "\xA1\xA1";
        };
        std::size_t first = 0, last = starts.size();
        while (first < last && blank(first)) ++first;
        while (last > first && blank(last - 1)) --last;
        if (first == last) return std::string();
        return text.substr(starts[first], (last < starts.size() ? starts[last] : text.size()) - starts[first]);
    };
    std::mt19937 random(7);
    const char bytes[] = {' ', '\xA1', 'a', '\x81'};
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = random() % 12; n > 0; --n) text += bytes[random() % 4];
        ASSERT_EQ(net::TrimBlanks(text), walked(text)) << testing::PrintToString(text);
    }
    // A name of megabytes, as a hostile list may end: trimmed in one pass.
    const std::string huge = std::string(8 * 1024 * 1024, '\xB1') + "\xA1\xA1 ";
    EXPECT_EQ(net::TrimBlanks(huge).size(), 8u * 1024 * 1024);
}

TEST(TextPieces, WholeNumberReading) {
    struct Case {
        std::string text;
        std::int64_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"abc", 0},
        {"30", 30},
        {"  42 seconds", 42},
        {"-7", -7},
        {"+8x", 8},
        {"３０", 30},
        {"－１５", -15},
        {"＋５", 5},
        {"　１２", 12},
        {"1２3", 123},
        {"- 5", 0},
        {"99999999999999999999999", INT64_MAX},
        {"-99999999999999999999999", INT64_MIN},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(net::ReadWholeNumber(c.text), c.expected) << "text: " << c.text;
    }
}

TEST(TextPieces, FullWidthFormsBecomeAscii) {
    EXPECT_EQ(net::FullWidthToAscii("ＡＢｃ１！　北"), "ABc1! 北");
}

}  // namespace

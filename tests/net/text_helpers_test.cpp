/*
 * Checks three text helpers from net/text_helpers.h: CutBetween, RemoveBlocks and ConvertByteList.
 * Each helper gets a table of named cases run through a parameterized suite, with the case name
 * used as the test name. RemoveBlocks is also checked against
 * net::reference::RemoveBlocksReference, which searches the whole text afresh after each removed
 * block. That comparison covers hand-picked tricky texts and 20000 random ones, and the expected
 * output comes from the reference at run time instead of being written in the table.
 */
#include "net/text_helpers.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "net/remove_blocks_reference.h"

namespace {

// One CutBetween case holds both outputs: the default call, and the call with the fourth argument
// set to true so the start marker stays in front.
struct CutCase {
    const char* name;
    std::string text;
    std::string start;
    std::string end;
    std::string expected;       // start marker left out
    std::string expected_kept;  // start marker kept
};

// The fixture is empty; TEST_P needs a TestWithParam class so that GetParam can hand each case to
// the test body.
class TextHelpersCutBetween : public ::testing::TestWithParam<CutCase> {};

// Example: "a<b>mid</b>z" with "<b>" and "</b>" gives "mid", or "<b>mid" when the marker is kept.
// If either marker is missing, or the end marker appears only before the start marker, both calls
// give the empty text.
TEST_P(TextHelpersCutBetween, GivesTheTextBetweenTheMarkers) {
    const CutCase& c = GetParam();
    EXPECT_EQ(net::CutBetween(c.text, c.start, c.end), c.expected);
    EXPECT_EQ(net::CutBetween(c.text, c.start, c.end, true), c.expected_kept);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextHelpersCutBetween,
    ::testing::Values(
        CutCase{"both_present", "a<b>mid</b>z", "<b>", "</b>", "mid", "<b>mid"},
        CutCase{"start_absent", "a mid</b>z", "<b>", "</b>", "", ""},
        CutCase{"end_absent", "a<b>mid", "<b>", "</b>", "", ""},
        CutCase{"end_only_before_start", "</b>x<b>mid", "<b>", "</b>", "", ""},
        CutCase{"first_start_first_end", "<b>1</b><b>2</b>", "<b>", "</b>", "1", "<b>1"},
        CutCase{"empty_text", "", "<b>", "</b>", "", ""},
        CutCase{"adjacent_markers", "<b></b>", "<b>", "</b>", "", "<b>"},
        // The end marker is searched from the start marker's first byte: here it begins
        // inside the start marker, which leaves nothing in the default mode.
        CutCase{"end_inside_start", "<ul id=x>rest", "<ul id=", "id", "", "<ul "},
        CutCase{"gbk_trail_byte_is_no_marker", "\xB1" "<x>|<x>v|", "<x>", "|", "v", "<x>v"},
        CutCase{"trail_byte_start_skipped", "\xB1[a[b]", "[", "]", "b", "[b"},
        CutCase{"chinese_markers", "前开始内容结束后", "开始", "结束", "内容", "开始内容"}),
    [](const auto& info) { return std::string(info.param.name); });

// The expected text is the input with every block from a start marker through its end marker taken
// out.
struct RemoveCase {
    const char* name;
    std::string text;
    std::string start;
    std::string end;
    std::string expected;
};

class TextHelpersRemoveBlocks : public ::testing::TestWithParam<RemoveCase> {};

TEST_P(TextHelpersRemoveBlocks, RemovesEveryBlock) {
    const RemoveCase& c = GetParam();
    EXPECT_EQ(net::RemoveBlocks(c.text, c.start, c.end), c.expected);
}

// The case names state the rules these expectations pin down. Matching is case-sensitive, and a
// block with no end marker is cut to the end of the text. A marker whose first byte is a trail
// byte after a high byte stays, and an empty end marker ends a block at once.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextHelpersRemoveBlocks,
    ::testing::Values(
        RemoveCase{"no_start_marker", "plain <b>text</b>", "<script", "</script>",
                   "plain <b>text</b>"},
        RemoveCase{"three_blocks_two_identical",
                   "a<script>x()</script>b<script src=1></script>c<script>x()</script>d",
                   "<script", "</script>", "abcd"},
        RemoveCase{"upper_case_block_stays", "a<SCRIPT>x</SCRIPT>b<script>y</script>c",
                   "<script", "</script>", "a<SCRIPT>x</SCRIPT>bc"},
        RemoveCase{"unterminated_last_block_cut_to_end", "a<script>b</script>c<script>unclosed",
                   "<script", "</script>", "ac"},
        RemoveCase{"ad_links", "<li><a href=/x>1</a><a class=\"ad\" href=/y>ad</a></li>",
                   "<a class=\"ad\"", "</a>", "<li><a href=/x>1</a></li>"},
        RemoveCase{"marker_as_trail_byte_stays", "\xB1<s>x</s>", "<s>", "</s>", "\xB1<s>x</s>"},
        RemoveCase{"block_text_inside_trail_stays", "<s>x</s>\xB1<s>x</s>", "<s>", "</s>",
                   "\xB1<s>x</s>"},
        RemoveCase{"empty_end_marker_ends", "a<sb<s", "<s", "", "ab"}),
    [](const auto& info) { return std::string(info.param.name); });

// The one-pass removal against the rule followed step by step, on the cases where a deletion
// changes what comes next: blocks formed by a join, copies whose bytes were joined later,
// nested and overlapping starts, GBK boundaries, markers the one pass leaves to the rule.
TEST(TextHelpersRemoveBlocksFast, AgreesWithTheRuleOnTrickyCases) {
    // No expected field is needed, because the reference routine computes it for each text.
    const struct {
        std::string text, start, end;
    } cases[] = {
        {"<scr<script>a</script>ipt>b</script>c", "<script", "</script>"},
        {"<script>a</script>x<script b<script>a</script></script>y", "<script", "</script>"},
        {"<script a<script>b</script>c</script>d<script>b</script>", "<script", "</script>"},
        {"<s<s<s x</s></s>y</s>z<s x</s>", "<s", "</s>"},
        {"<s>a</s><s>a</s<s>a</s>>", "<s", "</s>"},
        {"abaaabbbaa", "a", "b"},
        {"abbaabbaaabbb", "a", "b"},
        {"acaaccaaaaccaccc", "a", "c"},
        {"<SCRIPT>x</SCRIPT><script>x</script><Script>", "<script", "</script>"},
        {"a<script>b</script>c<script>unclosed", "<script", "</script>"},
        {"\xB1<s>x</s>\xB1\xB1<s>x</s>\xB1", "<s>", "</s>"},
        {"\xD6<s>\xD0</s><s>\xD0</s>\xD6", "<s", "</s>"},
        {"\x81<s\x81>x</s>\x81</s>", "<s", "</s>"},
        {"<a class=\"ad\" href=1>\xB9\xE3\xB8\xE6</a><a class=\"ad\">x</a>", "<a class=\"ad\"", "</a>"},
        {"abab", "ab", "ba"},  // overlapping markers: the rule itself
        {"aaaa", "aa", "a"},
        {"\xB1\xEAx\xB1\xEA", "\xB1\xEA", "x"},  // GBK markers: the rule itself
    };
    // PrintToString shows the text with escapes, so a failure that involves high bytes can still
    // be read.
    for (const auto& c : cases) {
        EXPECT_EQ(net::RemoveBlocks(c.text, c.start, c.end),
                  net::reference::RemoveBlocksReference(c.text, c.start, c.end))
            << testing::PrintToString(c.text) << " " << c.start << " " << c.end;
    }
}

// Thousands of random texts over small alphabets, built from marker pieces so that blocks
// nest, repeat and form across deletions.
TEST(TextHelpersRemoveBlocksFast, AgreesWithTheRuleOnRandomTexts) {
    // The fixed seed makes every run produce the same 20000 texts, so a failing text can be
    // reproduced.
    std::mt19937 random(20261212);
    const std::vector<std::pair<std::string, std::string>> markers = {
        {"<s", "</s>"}, {"a", "b"}, {"a", "c"}, {"ab", "c"}, {"<script", "</script>"}};
    const std::vector<std::string> letters = {"a", "b", "c", "<", "/", "s", ">", "\x81", "\xB1"};
    for (int round = 0; round < 20000; ++round) {
        // Each round picks one of five marker pairs; the pairs include one-letter markers and
        // markers where one pair shares a letter with another.
        const auto& [start, end] = markers[random() % markers.size()];
        std::string text;
        // A text has between 0 and 29 pieces. A piece is the start marker for pick 0, the end
        // marker for pick 1 and one letter otherwise, so about half the pieces are markers and
        // blocks keep forming and nesting.
        for (int n = random() % 30; n > 0; --n) {
            const unsigned pick = random() % 4;
            text += pick == 0 ? start : pick == 1 ? end : letters[random() % letters.size()];
        }
        // ASSERT stops at the first mismatch, so only one random text is printed.
        ASSERT_EQ(net::RemoveBlocks(text, start, end),
                  net::reference::RemoveBlocksReference(text, start, end))
            << testing::PrintToString(text) << " " << start << " " << end;
    }
}

// force is passed as the second argument of ConvertByteList.
struct ByteListCase {
    const char* name;
    std::string text;
    bool force;
    std::string expected;
};

class TextHelpersConvertByteList : public ::testing::TestWithParam<ByteListCase> {};

TEST_P(TextHelpersConvertByteList, ConvertsInTheRightDirection) {
    const ByteListCase& c = GetParam();
    EXPECT_EQ(net::ConvertByteList(c.text, c.force), c.expected);
}

// A list with more than one value is decoded without force. A single value such as "{65}" is
// encoded byte by byte unless force is set. When decoding, zero values are dropped and only the
// low eight bits of each value are kept, so 360 gives 104 ('h'). A piece that is not a number
// reads as zero and is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, TextHelpersConvertByteList,
    ::testing::Values(ByteListCase{"encode_abc", "abc", false, "{97;98;99}"},
                      ByteListCase{"decode_hi", "{104;105}", false, "hi"},
                      ByteListCase{"single_value_encodes", "{65}", false, "{123;54;53;125}"},
                      ByteListCase{"single_value_forced", "{65}", true, "A"},
                      ByteListCase{"encode_empty", "", false, "{}"},
                      ByteListCase{"decode_empty_forced", "{}", true, ""},
                      ByteListCase{"encode_chinese", "北", false, "{177;177}"},
                      ByteListCase{"zero_value_skipped", "{104;0;105}", false, "hi"},
                      ByteListCase{"only_low_eight_bits", "{360;361}", false, "hi"},
                      ByteListCase{"junk_piece_reads_zero", "{104;x;105;}", false, "hi"},
                      ByteListCase{"negative_value", "{-152;105}", false, "hi"}),
    [](const auto& info) { return std::string(info.param.name); });

// Encodes bytes 1 to 255 and then decodes the list with force. The result must match the input, so
// every nonzero byte survives the round trip.
TEST(TextHelpers, ByteListRoundTripsEveryByte) {
    std::string all;
    for (int b = 1; b < 256; ++b) {
        // Byte 0 is also left out, since a zero value is dropped when decoding.
        if (b != ';') all += static_cast<char>(b);  // a ';' would select decoding
    }
    EXPECT_EQ(net::ConvertByteList(net::ConvertByteList(all), true), all);
}

}  // namespace

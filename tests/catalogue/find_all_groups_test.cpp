// FindAllGroups against Boost.Regex run over the whole text with no bound: the same groups on
// the site's catalogue page and on texts built around the closing text.
#include <gtest/gtest.h>

#include <boost/regex.hpp>
#include <memory>
#include <string>
#include <vector>

#include "catalogue/catalogue_download.h"
#include "catalogue_pages.h"
#include "data_set.h"

namespace {

using catalogue::FindAllGroups;
using Groups = std::vector<std::string>;

// Each pattern is an opening text, one lazy group and a closing text; the cases below build their
// texts around that closing text.
constexpr const char* kLinks = "<a href=(.*?)><strong>";
constexpr const char* kHeadings = "<h1>(.*?)</h1>";
constexpr const char* kBlocks = "<ul>(.*?)</ul>";
constexpr const char* kNames = "<strong>(.*?)</strong>";

// The matcher with no bound on the search: what FindAllGroups must give.
Groups PlainScan(const std::string& text, const std::string& pattern) {
    Groups groups;
    // mod_s lets . cross line breaks and no_mod_m keeps ^ and $ at the ends of the whole text, so
    // groups spanning \r\n match.
    const boost::regex expression(
        pattern, boost::regex::perl | boost::regex::mod_s | boost::regex::no_mod_m);
    for (boost::sregex_iterator match(text.begin(), text.end(), expression), end; match != end;
         ++match) {
        // Group 1 of each match; where a pattern has no group, or the lazy group takes nothing,
        // str() gives an empty string, as the last two cases expect.
        groups.push_back((*match)[1].str());
    }
    return groups;
}

// Appends whole units until the text is at least size bytes, so it may overshoot by less than one
// unit; unit must not be empty.
std::string Repeated(const std::string& unit, std::size_t size) {
    std::string text;
    while (text.size() < size) text += unit;
    return text;
}

TEST(CatalogueFindAllGroupsTest, TheSitesCataloguePageGivesWhatTheWholeTextScanGives) {
    std::string error;
    const std::unique_ptr<site::DataSet> data = site::LoadDataSet(site::DefaultDataDirectory(), error);
    ASSERT_TRUE(data) << error;
    const std::string page = site::CataloguePage(*data, 18080).body;

    EXPECT_EQ(FindAllGroups(page, kLinks), PlainScan(page, kLinks));
    // One link per city across all provinces.
    EXPECT_EQ(FindAllGroups(page, kLinks).size(), data->cities.size());
    EXPECT_EQ(FindAllGroups(page, kHeadings), PlainScan(page, kHeadings));
    EXPECT_EQ(FindAllGroups(page, kHeadings).size(), data->provinces.size() + 1);  // + title
    const Groups blocks = FindAllGroups(page, kBlocks);
    EXPECT_EQ(blocks, PlainScan(page, kBlocks));
    // ASSERT, not EXPECT: the loop reads blocks[p + 1], which needs one block per province plus
    // one.
    ASSERT_EQ(blocks.size(), data->provinces.size() + 1);
    for (std::size_t p = 0; p < data->provinces.size(); ++p) {
        // Province p is paired with blocks[p + 1], leaving blocks[0] unchecked.
        EXPECT_EQ(FindAllGroups(blocks[p + 1], kNames), PlainScan(blocks[p + 1], kNames));
        EXPECT_EQ(FindAllGroups(blocks[p + 1], kNames).size(), data->provinces[p].cities.size());
    }
}

TEST(CatalogueFindAllGroupsTest, TextsAroundTheClosingTextGiveWhatTheWholeTextScanGives) {
    struct Case {
        const char* what;
        std::string text;
        std::string pattern;
        Groups groups;
    };
    // Worked case, the self-overlapping close: after the first <b>, group x is followed by aaa,
    // not aab, so the lazy group grows to xa and the close starts one byte into aaab.
    const Case cases[] = {
        {"no closing text at all", "<a href=x<a href=y", kLinks, {}},
        {"closed once, at the very end", "<ul>a<ul>b</ul>", kBlocks, {"a<ul>b"}},
        {"closed once, before every opening", "</ul><ul>a<ul>b", kBlocks, {}},
        {"an unclosed opening after the last match", "<h1>a</h1><h1>b", kHeadings, {"a"}},
        {"a partial closing text inside a group", "<a href=1><strong<a href=2><strong>", kLinks,
         {"1><strong<a href=2"}},
        {"the closing text inside the group of each match",
         "<h1>a</h1>bx</h1><h1>c</h1>dx</h1><h1>e</h1>", "<h1>(.*?x)</h1>",
         {"a</h1>bx", "c</h1>dx"}},
        {"overlapping openings", "<ul<ul>a</ul><<ul>>b</ul>", kBlocks, {"a", ">b"}},
        {"an opening inside an opening", "<ul><ul>a</ul></ul>", kBlocks, {"<ul>a"}},
        {"links opened twice", "<a href=<a href=x><strong>", kLinks, {"<a href=x"}},
        {"matches separated by a partial close", "<h1>a</h1<h1>b</h1>", kHeadings,
         {"a</h1<h1>b"}},
        {"a partial close at the end", "<h1>a</h1><h1>b</h", kHeadings, {"a"}},
        {"partial closes in and after matches",
         "<strong>a</stron</strong>x<strong>b</strong><strong>c</strong", kNames,
         {"a</stron", "b"}},
        {"a closing text that overlaps itself", "<b>xaaab<b>yaab<b>z", "<b>(.*?)aab",
         {"xa", "y"}},
        {"empty groups and line breaks", "<h1></h1><h1>a\r\nb</h1><h1></h1>", kHeadings,
         {"", "a\r\nb", ""}},
        {"GBK names", "<strong>北京</strong><strong>乗</strong><strong>河北", kNames,
         {"北京", "乗"}},
        {"a lone GBK lead byte in and after a group", "<ul>\x81</ul><ul>\xB1", kBlocks, {"\x81"}},
        // Patterns whose closing text is not plain: every match of the whole scan stays.
        {"letter case ignored", "<h1>a</h1>", "(?i)<h1>(.*?)</H1>", {"a"}},
        {"an alternative without the closing text", "<b>a</b>", "<b>(.*?)</b>|<i>(x)y", {"a"}},
        {"a look past the end of the match", "<h1>a</h1> z", "<h1>(?=.*z)(.*?)</h1>", {"a"}},
        {"a pattern ending in its group", "<h1>a<h1>b", "<h1>(.*?)", {"", ""}},
        {"a pattern without a group", "<h1>a</h1>", "</h1>", {""}},
    };
    for (const Case& c : cases) {
        // Each case is checked against its own list and against PlainScan, so a wrong list would
        // also disagree with Boost.
        EXPECT_EQ(FindAllGroups(c.text, c.pattern), c.groups) << c.what;
        EXPECT_EQ(FindAllGroups(c.text, c.pattern), PlainScan(c.text, c.pattern)) << c.what;
    }
}

// The whole-text scan gives up on this page (too costly) and so found nothing; the bounded scan
// finds the one block there is.
TEST(CatalogueFindAllGroupsTest, ALongUnclosedTailKeepsTheMatchesBeforeIt) {
    // 2,000,000 bytes of five-byte units: 400,000 openings with no close after the one closed
    // block.
    const std::string page = "<ul>a</ul>" + Repeated("<ul>x", 2'000'000);
    EXPECT_EQ(FindAllGroups(page, kBlocks), Groups{"a"});
}

TEST(CatalogueFindAllGroupsTest, AnInvalidPatternGivesNoGroups) {
    // The unbalanced parenthesis does not compile; FindAllGroups gives no groups, while PlainScan
    // would throw from boost::regex's constructor, so it is not called here.
    EXPECT_EQ(FindAllGroups("<h1>a</h1>", "<h1>((.*?)</h1>"), Groups{});
}

}  // namespace

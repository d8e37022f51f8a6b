/*
 * Tests CitySelection, which fills the province, city and category pick lists from
 * data/<province>/<city> files under a store directory, loads the chosen city into a CurrentCity,
 * and saves and restores the choice as 省 and 市 under [Config] in tmp.ini. The fixture puts six
 * pick lists on one window and hands them, with a CityLists and a CurrentCity, to the selection.
 * Each test writes files into a temporary directory, then calls RebuildCityLists,
 * ShowProvinceCities, LoadChosenCity and SaveCityChoice in the order a user's choices would.
 * Checks read back the lists, the record snapshot and the saved keys.
 */
#include "catalogue/city_selection.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/profile.h"
#include "support/temp_dir.h"
#include "support/widget_test.h"
#include "toolkit/pick_list.h"
#include "toolkit/window.h"

namespace {

using testsupport::TempDir;
using testsupport::Utf8FromGbk;

// Only ty_stat and ty_line vary; the other fields are fixed filler.
std::string CityLine(const std::string& ty_stat, const std::string& ty_line) {
    return "cid=1,city=\"c\",cnct=\"n\",domain=\".d\",ty_stat=\"" + ty_stat + "\",ty_line=\"" +
           ty_line + "\",";
}

class CitySelectionTest : public ::testing::Test {
protected:
    std::vector<std::string> Entries(const toolkit::PickList& list) {
        std::vector<std::string> texts;
        for (int i = 0; i < list.Count(); ++i) texts.push_back(list.EntryText(i));
        return texts;
    }
    // An absent key reads as empty.
    std::string SavedKey(const char* key) {
        return platform::GetPrivateProfileString("Config", key, "", dir_.gbk() + "/tmp.ini");
    }

    TempDir dir_;
    toolkit::Window window_{toolkit::WindowStyle{}};
    toolkit::PickList province_{window_.widget()}, city_{window_.widget()},
        start_{window_.widget()}, end_{window_.widget()}, line_{window_.widget()},
        stop_{window_.widget()};
    catalogue::CityLists lists_;
    catalogue::CurrentCity record_;
    // Members are built in declaration order, so selection_ must stay declared after the lists,
    // lists_ and record_ it is built from.
    catalogue::CitySelection selection_{{province_, city_, start_, end_, line_, stop_},
                                        lists_, record_, catalogue::StoreIn(dir_.gbk())};
};

// With no data directory each list keeps only its fixed item, and that item is selected.
TEST_F(CitySelectionTest, NoDataDirectoryLeavesTheFixedItems) {
    selection_.RebuildCityLists();
    EXPECT_EQ(Entries(province_), std::vector<std::string>{"Kelvane"});
    EXPECT_EQ(Entries(city_), std::vector<std::string>{"各省市公交"});
    EXPECT_EQ(province_.CurrentIndex(), 0);
    EXPECT_EQ(city_.CurrentIndex(), 0);
}

// Rebuilding twice checks that entries are replaced, not appended. 西藏 has no city files yet still
// counts as a province. Directory order is not fixed, so the 河北 index is found from
// province_names; each entry's value equals its index.
TEST_F(CitySelectionTest, ProvincesCitiesAndASecondRebuild) {
    dir_.Write(Utf8FromGbk("data/河北/石家庄"), CityLine("a", "b"));
    dir_.Write(Utf8FromGbk("data/河北/保定"), CityLine("a", "b"));
    std::filesystem::create_directories(dir_.path() / Utf8FromGbk("data/西藏"));  // no city files
    selection_.RebuildCityLists();
    selection_.RebuildCityLists();
    ASSERT_EQ(lists_.province_names.size(), 2u);  // once each, not twice
    EXPECT_EQ(province_.Count(), 3);
    const int hebei = lists_.province_names[0] == "河北" ? 1 : 2;
    EXPECT_EQ(province_.EntryValue(hebei), hebei);

    province_.ChooseEntry(hebei);
    selection_.ShowProvinceCities();
    auto cities = Entries(city_);
    std::sort(cities.begin(), cities.end());
    EXPECT_EQ(cities, (std::vector<std::string>{"保定", "石家庄"}));
    // Showing a province's cities selects none of them.
    EXPECT_EQ(city_.CurrentIndex(), -1);

    // 3 - hebei picks whichever of indexes 1 and 2 is not 河北.
    province_.SetCurrentIndex(3 - hebei);  // the province without city files
    selection_.ShowProvinceCities();
    EXPECT_EQ(city_.Count(), 0);

    city_.AddEntry("kept");
    province_.SetCurrentIndex(0);  // the fixed item leaves the city list alone
    selection_.ShowProvinceCities();
    EXPECT_EQ(Entries(city_), std::vector<std::string>{"kept"});
}

// Each category's value is its position in the comma list, empty places included: "A,,B" gives B
// the value 2. Plain and ideographic blanks are trimmed, and empty places add no entry. Entry 0 is
// a fixed heading, so expected entries start at index 1.
TEST_F(CitySelectionTest, CategoryValuesCountEmptyPlaces) {
    struct Case {
        std::string ty_stat;
        std::vector<std::pair<std::string, int>> expected;
    };
    const Case cases[] = {
        {"A,,B", {{"A", 0}, {"B", 2}}},
        {" A , B", {{"A", 0}, {"B", 1}}},
        {"　甲　,乙,", {{"甲", 0}, {"乙", 1}}},
        {"", {}},
    };
    for (const Case& c : cases) {
        dir_.Write(Utf8FromGbk("data/P/C"), CityLine(c.ty_stat, " L1 ,,L2"));
        // Saved keys naming P/C make the rebuild load that city and fill the category lists from
        // it.
        dir_.Write("tmp.ini", "[Config]\r\n省=P\r\n市=C\r\n");  // contents are GBK
        selection_.RebuildCityLists();
        for (toolkit::PickList* list : {&start_, &end_, &stop_}) {
            ASSERT_EQ(list->Count(), static_cast<int>(c.expected.size()) + 1) << c.ty_stat;
            for (std::size_t i = 0; i < c.expected.size(); ++i) {
                EXPECT_EQ(list->EntryText(static_cast<int>(i) + 1), c.expected[i].first);
                EXPECT_EQ(list->EntryValue(static_cast<int>(i) + 1), c.expected[i].second);
            }
        }
        EXPECT_EQ(Entries(line_), (std::vector<std::string>{"选择线路种类", "L1", "L2"}));
        EXPECT_EQ(line_.EntryValue(2), 0);  // line categories carry no value
    }
}

// Saving while the fixed items are selected stores their texts; a rebuild finds no data/Kelvane
// file, so the province stays at 0 and the record stays empty.
TEST_F(CitySelectionTest, SavingTheFixedItemIsNotFoundAgain) {
    dir_.Write(Utf8FromGbk("data/P/C"), CityLine("a", "b"));
    selection_.RebuildCityLists();
    selection_.SaveCityChoice();
    EXPECT_EQ(SavedKey("省"), "Kelvane");
    EXPECT_EQ(SavedKey("市"), "各省市公交");
    selection_.RebuildCityLists();
    EXPECT_EQ(province_.CurrentIndex(), 0);
    EXPECT_EQ(record_.Snapshot(), catalogue::CityRecord{});  // no such city file
}

// P is the only province, so it sits at index 1 after the fixed item, and C is its only city.
TEST_F(CitySelectionTest, PickedCityIsLoadedAndSaved) {
    dir_.Write(Utf8FromGbk("data/P/C"), CityLine("a", "b"));
    selection_.RebuildCityLists();
    province_.ChooseEntry(1);
    selection_.ShowProvinceCities();
    city_.ChooseEntry(0);
    selection_.LoadChosenCity();
    EXPECT_EQ(record_.Snapshot().ty_stat, "a");
    selection_.SaveCityChoice();
    EXPECT_EQ(SavedKey("省"), "P");
    EXPECT_EQ(SavedKey("市"), "C");
}

// A city whose name begins or ends with a blank, or stands in quotes, comes back selected
// after a restart (a fresh rebuild from the saved keys).
TEST_F(CitySelectionTest, SavedChoiceWithBlanksOrQuotesIsFoundAgain) {
    using Choice = std::pair<std::string, std::string>;
    // data is removed after each pass, so the province just written is always the last entry.
    for (const auto& [province, city] :
         {Choice{"P", " lead"}, Choice{"Q", "C "}, Choice{"R", "'D'"}, Choice{"S", "\"E\""}}) {
        SCOPED_TRACE(province + "|" + city);
        dir_.Write(Utf8FromGbk("data/" + province + "/" + city), CityLine("a", "b"));
        selection_.RebuildCityLists();
        province_.SetCurrentIndex(static_cast<int>(Entries(province_).size()) - 1);
        ASSERT_EQ(province_.Text(), province);
        selection_.ShowProvinceCities();
        city_.SetCurrentIndex(0);
        ASSERT_EQ(city_.Text(), city);
        selection_.SaveCityChoice();
        selection_.RebuildCityLists();
        EXPECT_EQ(province_.Text(), province);
        EXPECT_EQ(city_.Text(), city);
        std::filesystem::remove_all(dir_.path() / "data");
    }
}

// A settings file the user made read-only is left as it is.
TEST_F(CitySelectionTest, ReadOnlySettingsFileIsNotRewritten) {
    dir_.Write(Utf8FromGbk("data/P/C"), CityLine("a", "b"));
    dir_.Write("tmp.ini", "[Config]\r\n省=Kelvane\r\n");
    // Owner read only, replacing all other permission bits.
    std::filesystem::permissions(dir_.path() / "tmp.ini", std::filesystem::perms::owner_read,
                                 std::filesystem::perm_options::replace);
    selection_.RebuildCityLists();
    province_.ChooseEntry(1);
    selection_.ShowProvinceCities();
    selection_.SaveCityChoice();
    // SaveCityChoice leaves the bytes exactly as they were.
    EXPECT_EQ(dir_.Read("tmp.ini"), "[Config]\r\n省=Kelvane\r\n");
}

}  // namespace

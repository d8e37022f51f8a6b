/*
 * Tests how one city line is cut into the six fields of a CityRecord, how a record file is loaded
 * into a CurrentCity, and that CurrentCity readers never see a half-replaced record. The parse
 * cases run as one parameterized suite, each instance named by its LineCase name. The load tests
 * start from a filled record, so they show that loading overwrites or empties every field rather
 * than merging.
 */
#include "catalogue/city_record.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "support/temp_dir.h"

namespace {

using catalogue::CityRecord;

struct LineCase {
    const char* name;
    std::string line;
    CityRecord expected;
};

class CityRecordParse : public ::testing::TestWithParam<LineCase> {};

TEST_P(CityRecordParse, CutsTheSixFields) {
    EXPECT_EQ(catalogue::ParseCityLine(GetParam().line), GetParam().expected);
}

// Holds all six fields plus an extra x=1 that the expected record ignores; cid is unquoted, so its
// value is the bare digits.
const std::string kFullLine =
    "citys[1]={cid=11,city=\"beijing\",cnct=\"北京\",domain=\".bus.localhost:18080\","
    "ty_stat=\"公交站,地铁站\",ty_line=\"市区线路,郊区线路\",x=1};";
const CityRecord kFullRecord{"11",           "beijing",       "北京", ".bus.localhost:18080",
                             "公交站,地铁站", "市区线路,郊区线路"};

// Besides the full line, the cases show that field order does not matter, that a quoted cid keeps
// its quotes, that a value ends at the first quote-comma (city="a",b", gives "a"), and that a
// value closed by a quote and brace instead of quote-comma comes out empty. The lambda names each
// instance after its name field.
INSTANTIATE_TEST_SUITE_P(
    Cases, CityRecordParse,
    ::testing::Values(
        LineCase{"all_fields", kFullLine, kFullRecord},
        LineCase{"other_order",
                 "{ty_line=\"市区线路,郊区线路\",domain=\".bus.localhost:18080\",cnct=\"北京\","
                 "ty_stat=\"公交站,地铁站\",city=\"beijing\",cid=11,}",
                 kFullRecord},
        LineCase{"quoted_cid_keeps_quotes", "cid=\"11\",city=\"bj\",",
                 CityRecord{"\"11\"", "bj", "", "", "", ""}},
        LineCase{"ty_line_closed_by_brace_is_empty", "ty_stat=\"a,b\",ty_line=\"x,y\"}",
                 CityRecord{"", "", "", "", "a,b", ""}},
        LineCase{"value_holding_quote_comma_is_cut", "city=\"a\",b\",",
                 CityRecord{"", "a", "", "", "", ""}},
        LineCase{"empty_line", "", CityRecord{}},
        // A marker inside the second byte of a two-byte character is no marker.
        LineCase{"marker_after_lead_byte", "\xB1" "cid=5,cid=7,",
                 CityRecord{"7", "", "", "", "", ""}}),
    [](const auto& info) { return std::string(info.param.name); });

class CityRecordLoad : public ::testing::Test {
protected:
    // Writes the bytes under the temp directory and returns the GBK path the loader expects.
    std::string Write(const std::string& name, const std::string& bytes) {
        dir_.Write(name, bytes);
        return dir_.GbkPath(name);
    }
    testsupport::TempDir dir_;
};

TEST_F(CityRecordLoad, ReplacesAllSixFields) {
    catalogue::CurrentCity current;
    current.Replace(CityRecord{"1", "2", "3", "4", "5", "6"});
    catalogue::LoadCityRecord(Write("beijing", kFullLine), current);
    EXPECT_EQ(current.Snapshot(), kFullRecord);
}

// Both an absent file and an empty one reset the record to all-empty fields.
TEST_F(CityRecordLoad, MissingOrEmptyFileEmptiesTheRecord) {
    catalogue::CurrentCity current;
    current.Replace(kFullRecord);
    catalogue::LoadCityRecord(dir_.GbkPath("absent"), current);
    EXPECT_EQ(current.Snapshot(), CityRecord{});

    current.Replace(kFullRecord);
    catalogue::LoadCityRecord(Write("empty", ""), current);
    EXPECT_EQ(current.Snapshot(), CityRecord{});
}

TEST_F(CityRecordLoad, TextEndsAtZeroByte) {
    catalogue::CurrentCity current;
    // The explicit length 16 keeps the zero byte inside the string; only "cid=3," before it may be
    // parsed.
    catalogue::LoadCityRecord(Write("nul", std::string("cid=3,\0city=\"x\",", 16)), current);
    EXPECT_EQ(current.Snapshot(), (CityRecord{"3", "", "", "", "", ""}));
}

// The writer alternates a and b 20000 times; b's long city field makes a torn copy easy to tell
// apart. The reader snapshots until the writer stops, counting any record equal to neither.
TEST(CurrentCity, ReadersSeeWholeRecordsOnly) {
    catalogue::CurrentCity current;
    const CityRecord a{"1", "aaaa", "A", ".a", "sa", "la"};
    const CityRecord b{"2", "bbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbb", "B", ".b", "sb", "lb"};
    current.Replace(a);
    std::atomic<bool> stop{false};
    std::thread writer([&] {
        for (int i = 0; i < 20000; ++i) current.Replace(i % 2 ? a : b);
        stop = true;
    });
    int mixed = 0;
    while (!stop) {
        const CityRecord seen = current.Snapshot();
        if (!(seen == a) && !(seen == b)) ++mixed;
    }
    writer.join();
    EXPECT_EQ(mixed, 0);
}

}  // namespace

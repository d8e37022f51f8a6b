/*
 * Checks the repository's data set and the network generator. The data set must cover the expected
 * provinces and cities with unique labels, cids and names, enough lines per city, and no empty
 * stop or line category. Beijing must contain the stations and the line used as hint examples.
 * Generated networks must be reproducible from their seed. The last test corrupts copied data
 * files one at a time and expects loading to fail with a telling message, then to succeed once
 * every file is restored.
 */
#include "data_set.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "network_generator.h"
#include "site_fixture.h"
#include "support/temp_dir.h"

namespace {

// The data files are UTF-8, while narrow literals here are GBK.
using testsupport::BytesOfU8;

TEST(DataSet, HoldsTheMainlandsDivisionsWithUniqueLabelsAndCids) {
    const auto& data = site_test::RepositoryData();
    EXPECT_EQ(data.provinces.size(), 31u);
    EXPECT_GE(data.cities.size(), 330u);
    std::set<std::string> labels, cids, names;
    for (const auto& city : data.cities) {
        EXPECT_TRUE(labels.insert(city.label).second) << city.label;
        EXPECT_TRUE(cids.insert(city.cid).second) << city.cid;
        EXPECT_TRUE(names.insert(city.name).second) << "cnct keys must be unique";
        EXPECT_GE(city.network->Lines().size(), 5u) << city.label;
        // An empty category would make the picker report a failed query.
        for (std::size_t c = 0; c < city.network->StopCategories().size(); ++c)
            EXPECT_FALSE(city.network->StationsInCategory(c).empty()) << city.label << " stop category " << c;
        for (std::size_t c = 0; c < city.network->LineCategories().size(); ++c)
            EXPECT_FALSE(city.network->LinesInCategory(c).empty()) << city.label << " line category " << c;
    }
    EXPECT_EQ(data.FindCityByLabel("beijing")->cid, "1101");
    EXPECT_EQ(data.FindCityByLabel("shanghai")->name, "上海");
}

TEST(DataSet, BeijingDemoHoldsTheHintExamples) {
    const auto& n = *site_test::RepositoryData().FindCityByLabel("beijing")->network;
    // These are the stations and line named in the hint examples, so each must really exist in the
    // demo network.
    for (const char* stop : {"永定门", "奥体中心", "天安门"}) EXPECT_TRUE(n.FindStation(stop)) << stop;
    EXPECT_TRUE(n.FindLine("11路"));
    for (std::size_t c = 0; c < n.StopCategories().size(); ++c) EXPECT_FALSE(n.StationsInCategory(c).empty());
    for (std::size_t c = 0; c < n.LineCategories().size(); ++c) EXPECT_FALSE(n.LinesInCategory(c).empty());
}

TEST(DataSet, GeneratedNetworksDependOnlyOnTheSeed) {
    const auto& vocabulary = site_test::RepositoryData().vocabulary;
    auto a = site::GenerateCityNetwork(1201, vocabulary);
    auto b = site::GenerateCityNetwork(1201, vocabulary);
    auto c = site::GenerateCityNetwork(1301, vocabulary);
    ASSERT_EQ(a->Lines().size(), b->Lines().size());
    // Equal seeds must give the same stop sequence on every line, not just the same line count.
    for (std::size_t i = 0; i < a->Lines().size(); ++i) EXPECT_EQ(a->Lines()[i].stops, b->Lines()[i].stops);
    // A different first station name is enough to show that the seed feeds the generator.
    EXPECT_NE(a->StationName(0), c->StationName(0));

    // The large generator must reach at least 1150 lines and 7000 stations for seed 1.
    auto large = site::GenerateLargeCityNetwork(1, vocabulary);
    EXPECT_GE(large->Lines().size(), 1150u);
    EXPECT_GE(large->StationCount(), 7000u);
}

TEST(DataSet, BrokenFilesAreRefusedWithTheirPlace) {
    namespace fs = std::filesystem;
    const testsupport::TempDir temp;
    const fs::path& dir = temp.path();
    // Only these four files are copied, and the final load at the end succeeds, so loading needs
    // no other file.
    for (const char* file : {"geography.txt", "vocabulary.txt", "beijing.txt", "news.txt"})
        fs::copy_file(fs::path(site::DefaultDataDirectory()) / file, dir / file, fs::copy_options::overwrite_existing);
    struct Case {
        const char* file;
        std::string content;
        const char* says;
    };
    // Each case replaces one file's whole content and names a substring the error must hold,
    // either the fault itself or file:line. The invalid-bytes case is a plain narrow literal
    // because its bytes must not be valid UTF-8.
    const Case cases[] = {
        {"geography.txt", BytesOfU8(u8"* 11 北京市\n北京 beijing\n天津 beijing\n"), "host label used twice"},
        {"geography.txt", BytesOfU8(u8"北京 beijing\n"), "geography.txt:1"},
        {"geography.txt", BytesOfU8(u8"* 11 北京市\n北京 Bei/jing\n"), "geography.txt:2"},
        {"geography.txt", "* 11 x\n\xFF\xFE\n", "not UTF-8"},
        {"beijing.txt", BytesOfU8(u8"stops 东城区 = 甲\nline-categories = 市区线路\nline 1路 无此类 = 甲,乙\n"), "bad line 1路"},
        {"news.txt", BytesOfU8(u8"<b>标题</b> = 正文\n"), "news.txt:1"},
    };
    for (const auto& c : cases) {
        // The original bytes are saved first and written back after the check, so each case starts
        // from a valid set and breaks only its own file.
        std::string keep;
        {
            std::ifstream in(dir / c.file, std::ios::binary);
            keep.assign(std::istreambuf_iterator<char>(in), {});
        }
        std::ofstream(dir / c.file, std::ios::binary) << c.content;
        std::string error;
        // A refused load returns null and fills error.
        EXPECT_EQ(site::LoadDataSet(dir.string(), error), nullptr) << c.file;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        std::ofstream(dir / c.file, std::ios::binary) << keep;
    }
    std::string error;
    // After every restore the directory must load again, which shows the save and write-back kept
    // the files intact.
    EXPECT_NE(site::LoadDataSet(dir.string(), error), nullptr) << error;
}

}  // namespace

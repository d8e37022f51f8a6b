/*
 * Checks that ProgramDirectory names the directory holding the running test binary, and that
 * StoreIn puts settings, data, each province's city files and the download file under the given
 * directory.
 */
#include "catalogue/store_paths.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

TEST(StorePaths, ProgramDirectoryHoldsTheRunningProgram) {
    const std::string dir = catalogue::ProgramDirectory();
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(dir) / "catalogue_tests"));
}

TEST(StorePaths, EverythingLiesBesideTheProgram) {
    const catalogue::StorePaths store = catalogue::StoreIn("/opt/t");
    EXPECT_EQ(store.settings, "/opt/t/tmp.ini");
    EXPECT_EQ(store.data, "/opt/t/data");
    EXPECT_EQ(store.CityFile("河北", "石家庄"), "/opt/t/data/河北/石家庄");
    EXPECT_EQ(store.download, "/opt/t/tmp.dat");
}

}  // namespace

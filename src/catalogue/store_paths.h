#pragma once

#include <string>

// Where the local store lies: everything sits beside the program.
namespace catalogue {

// The directory that holds the program file (GBK, no trailing separator). Tests hand their
// own directory to the pieces that need one instead of calling this.
std::string ProgramDirectory();

// The files of the local store, built once at start and handed to every piece that reads or
// writes them.
struct StorePaths {
    std::string settings;  // directory + "/tmp.ini": the settings file
    std::string data;      // directory + "/data": one directory per province
    std::string download;  // directory + "/tmp.dat": the city scripts, only during an update

    // data + "/" + province + "/" + city: the file of one city.
    std::string CityFile(const std::string& province, const std::string& city) const;
};

// The store in `directory` (GBK, no trailing separator).
StorePaths StoreIn(const std::string& directory);

// The settings file's one section and its keys.
inline constexpr const char* kSettingsSection = "Config";
inline constexpr const char* kUpdateKey = "Update";

}  // namespace catalogue

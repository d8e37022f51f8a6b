#pragma once

#include <string>

// Where the local store lies.
namespace catalogue {

// The directory that holds the program file (GBK, no trailing separator). Tests hand their
// own directory to the pieces that need one instead of calling this.
std::string ProgramDirectory();

// The directory of the store for a program in `program_directory`: that directory itself when
// it is the user's to write (a build tree, ~/.local/bin, a portable folder); otherwise (an
// installed program, in /usr or a directory the user may not write) the user's data
// directory, $XDG_DATA_HOME/tarnbay or ~/.local/share/tarnbay, made here with the user's
// permissions if it is missing. Decided once, at start, for every piece.
std::string StoreDirectory(const std::string& program_directory);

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

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "platform/files.h"
#include "platform/profile.h"

// The settings file is read from disk, where anything may have been left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = fuzz::ScratchDir() + "/reader.ini";
    if (!platform::WriteWholeFile(path, fuzz::AsText(data, size))) return 0;
    for (const char* key : {"Update", "a", "\xCA\xA1"}) {  // the last is the key 省 in GBK
        const std::string value = platform::GetPrivateProfileString("Config", key, "", path);
        FUZZ_CHECK(value.size() <= platform::kProfileValueLimit);
        FUZZ_CHECK(value.find('\0') == std::string::npos);
    }
    // Whatever the file held, the update date written is the one read back.
    FUZZ_CHECK(platform::WritePrivateProfileString("Config", "Update", "2011", path));
    FUZZ_CHECK(platform::GetPrivateProfileString("config", "update", "", path) == "2011");
    return 0;
}

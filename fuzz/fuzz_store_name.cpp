#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/city_split.h"
#include "fuzz_support.h"

namespace {

bool IsLead(unsigned char byte) {
    return byte >= 0x81 && byte <= 0xFE;
}
bool IsTrail(unsigned char byte) {
    return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

// Judged byte by byte as the file system will see the name: no '/' and no zero byte anywhere
// ('/' is never part of a GBK character), and a '\' only as the second byte of a well-formed
// two-byte character.
bool SafeForStore(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto byte = static_cast<unsigned char>(name[i]);
        if (byte == '/' || byte == '\0' || byte == '\\') return false;
        if (IsLead(byte) && i + 1 < name.size() && IsTrail(static_cast<unsigned char>(name[i + 1])))
            ++i;
    }
    return true;
}

}  // namespace

// City and province names come from the site and become directory and file names.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string name = fuzz::AsText(data, size);
    if (catalogue::IsStoreName(name)) FUZZ_CHECK(SafeForStore(name));
    return 0;
}

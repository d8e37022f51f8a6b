#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "net/text_helpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text = fuzz::AsText(data, size);
    // Decoding gives at most one byte per ';'-separated entry: never more bytes than it read.
    FUZZ_CHECK(net::ConvertByteList(text, true).size() <= text.size());
    // Encoding then decoding gives the text back, less its zero bytes, whenever it was encoded.
    if (text.find(';') == std::string::npos) {
        std::string expected;
        for (char c : text) {
            if (c != '\0') expected += c;
        }
        const std::string encoded = net::ConvertByteList(text);
        FUZZ_CHECK(encoded.front() == '{' && encoded.back() == '}');
        FUZZ_CHECK(net::ConvertByteList(encoded, true) == expected);
    }
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/date_time.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const catalogue::DateTime value = catalogue::ParseDateTime(fuzz::AsText(data, size));
    // Whatever is read is a valid time, and its text form reads back as the same time.
    FUZZ_CHECK(catalogue::IsValidDateTime(value));
    FUZZ_CHECK(catalogue::ParseDateTime(catalogue::FormatDateTime(value)) == value);
    return 0;
}

#include <cstddef>
#include <cstdint>
#include <string>

#include "catalogue/city_record.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string line = fuzz::AsText(data, size);
    const catalogue::CityRecord record = catalogue::ParseCityLine(line);
    // Fields are cut out of the line as they stand, never made up.
    for (const std::string* field : {&record.cid, &record.city, &record.cnct, &record.domain,
                                     &record.ty_stat, &record.ty_line}) {
        FUZZ_CHECK(field->empty() || line.find(*field) != std::string::npos);
    }
    return 0;
}

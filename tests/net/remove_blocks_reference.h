#pragma once

// The yardstick the fast net::RemoveBlocks is checked against: the removal rule followed step
// by step, searching the whole text afresh after every block. Tests, fuzz targets and
// benchmarks all compare against this one routine.

#include <string>

#include "net/text_helpers.h"

namespace net::reference {

inline std::string RemoveBlocksReference(const std::string& text, const std::string& start,
                                         const std::string& end) {
    return RemoveBlocksLiterally(text, start, end);
}

}  // namespace net::reference

#pragma once
// Test failures show a fault as the line it prints, not as its bytes.
#include <ostream>

#include "engine/asset_fault.h"

namespace engine {
inline void PrintTo(const AssetFault& fault, std::ostream* os) {
    *os << '"' << fault.Line() << '"';
}
}  // namespace engine

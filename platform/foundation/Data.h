#pragma once

#include <cstdint>
#include <vector>

namespace foundation {

/// A byte buffer, a plain value.
using Data = std::vector<std::uint8_t>;

} // namespace foundation

#pragma once

#include <string_view>

#include "foundation/Data.h"
#include "foundation/Date.h"

namespace vayuna {

/// The stored form of a memories snapshot. Declared only: no store is made for it and nothing reads or
/// writes it.
struct MemoriesCache {
    static constexpr std::string_view entityName = "MemoriesCache";

    foundation::Date date;
    foundation::Data imagedata;
};

/// A request for every stored `MemoriesCache` (declared with it; never run).
struct MemoriesCacheFetchRequest {
    std::string_view entityName = MemoriesCache::entityName;
};

} // namespace vayuna

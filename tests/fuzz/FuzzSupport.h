#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <string_view>

// Each harness is one libFuzzer entry point over one decoder of outside input. The replay driver
// (ReplayMain.cpp) calls the same entry point on every file of a corpus, so CI runs them as ordinary
// test programs; `VAYUNA_FUZZ=ON` links them with libFuzzer instead.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fuzzing {

inline std::string_view text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

inline std::span<const std::uint8_t> bytes(const std::uint8_t* data, std::size_t size) {
    return {data, size};
}

/// A property the decoder must keep: a broken one is a finding, reported like a sanitizer's.
inline void require(bool holds, const char* what) {
    if (!holds) {
        std::fprintf(stderr, "fuzz property broken: %s\n", what);
        std::abort();
    }
}

} // namespace fuzzing

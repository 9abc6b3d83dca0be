#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

/// Spare pixel storage of whole pictures, kept for the next picture of about the same size: a fresh
/// buffer of several megabytes costs a page fault per page on first touch (and a zero-fill), a recycled
/// one neither. Only buffers of at least `smallestKept` bytes are kept, at most `buffersKept` of them.
/// Thread-safe.
class PixelBufferPool {
public:
    static constexpr std::size_t smallestKept = std::size_t{1} << 20;
    static constexpr std::size_t buffersKept = 3;

    /// An empty buffer with room for at least `count` pixels: a kept one when one fits without wasting
    /// over a quarter of it, else a fresh one. What it held before is gone (its size is 0).
    static std::vector<std::uint32_t> reserved(std::size_t count);
    /// `count` pixels of `value`, in a kept buffer when one fits.
    static std::vector<std::uint32_t> filled(std::size_t count, std::uint32_t value);
    /// Keeps `pixels`' storage for reuse when it is large, dropping the oldest kept one when full.
    static void recycle(std::vector<std::uint32_t> pixels);
};

} // namespace gfx

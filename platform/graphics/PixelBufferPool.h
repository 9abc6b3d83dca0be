#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace gfx {

/// Spare pixel storage of whole pictures, kept for the next picture of about the same size: a fresh
/// buffer of several megabytes costs a page fault per page on first touch (and a zero-fill), a recycled
/// one neither. A fresh large buffer asks for transparent huge pages, which cuts those faults 512-fold. Only buffers of at least `smallestKept` bytes are kept, at most `buffersKept` of them.
/// Thread-safe.
class PixelBufferPool {
public:
    static constexpr std::size_t smallestKept = std::size_t{1} << 20;
    static constexpr std::size_t buffersKept = 3;

    /// A kept buffer of `count` pixels whose values are unspecified (old pixels, or zeros where it grew):
    /// the caller writes every one. None when no kept buffer fits without wasting over a quarter of it.
    static std::optional<std::vector<std::uint32_t>> take(std::size_t count);
    /// `count` pixels, unspecified as `take` leaves them, in a fresh buffer when none is kept that fits.
    static std::vector<std::uint32_t> unfilled(std::size_t count);
    /// No pixels yet, in storage for `count` of them (kept, or fresh and untouched), for a caller that
    /// appends them and may stop early.
    static std::vector<std::uint32_t> reserved(std::size_t count);
    /// `count` pixels of `value`, in a kept buffer when one fits.
    static std::vector<std::uint32_t> filled(std::size_t count, std::uint32_t value);
    /// Keeps `pixels`' storage for reuse when it is large, dropping the oldest kept one when full.
    static void recycle(std::vector<std::uint32_t> pixels);
};

} // namespace gfx

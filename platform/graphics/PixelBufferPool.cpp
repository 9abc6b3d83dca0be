#include "graphics/PixelBufferPool.h"

#include <algorithm>
#include <mutex>

namespace gfx {

namespace {

struct Pool {
    std::mutex mutex;
    std::vector<std::vector<std::uint32_t>> buffers; // oldest first
};

// Never destroyed: pictures freed as the process exits (a window held by a static) still come back here.
Pool& pool() {
    static Pool& shared = *new Pool();
    return shared;
}

bool fits(const std::vector<std::uint32_t>& buffer, std::size_t count) {
    return buffer.capacity() >= count && buffer.capacity() - count <= buffer.capacity() / 4;
}

} // namespace

// A kept buffer shrinks to size without writing; only growing one writes zeros.
std::optional<std::vector<std::uint32_t>> PixelBufferPool::take(std::size_t count) {
    if (count * sizeof(std::uint32_t) < smallestKept) {
        return std::nullopt;
    }
    Pool& shared = pool();
    std::vector<std::uint32_t> buffer;
    {
        const std::lock_guard lock(shared.mutex);
        const auto found = std::find_if(shared.buffers.rbegin(), shared.buffers.rend(),
                                        [count](const auto& kept) { return fits(kept, count); });
        if (found == shared.buffers.rend()) {
            return std::nullopt;
        }
        buffer = std::move(*found);
        shared.buffers.erase(std::next(found).base());
    }
    buffer.resize(count);
    return buffer;
}

std::vector<std::uint32_t> PixelBufferPool::unfilled(std::size_t count) {
    auto kept = take(count);
    return kept ? std::move(*kept) : std::vector<std::uint32_t>(count);
}

std::vector<std::uint32_t> PixelBufferPool::filled(std::size_t count, std::uint32_t value) {
    std::vector<std::uint32_t> buffer = unfilled(count);
    std::fill(buffer.begin(), buffer.end(), value);
    return buffer;
}

void PixelBufferPool::recycle(std::vector<std::uint32_t> pixels) {
    if (pixels.capacity() * sizeof(std::uint32_t) < smallestKept) {
        return;
    }
    Pool& shared = pool();
    const std::lock_guard lock(shared.mutex);
    if (shared.buffers.size() == buffersKept) {
        shared.buffers.erase(shared.buffers.begin());
    }
    shared.buffers.push_back(std::move(pixels));
}

} // namespace gfx

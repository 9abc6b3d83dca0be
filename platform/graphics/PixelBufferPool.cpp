#include "graphics/PixelBufferPool.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include <sys/mman.h>
#include <unistd.h>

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

// Asks for huge pages over the whole pages of untouched storage: on first touch each 4 KB page costs a
// fault (dear on a virtual machine), and a whole picture has thousands of them. Only advice: without
// transparent huge pages it changes nothing.
void adviseHugePages(const void* data, std::size_t bytes) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const auto first = (begin + page - 1) / page * page;
    const auto last = (begin + bytes) / page * page;
    if (last > first) {
        (void)madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}

// Fresh, untouched storage for `count` pixels; a large one advised before anything touches it.
std::vector<std::uint32_t> freshReservation(std::size_t count) {
    std::vector<std::uint32_t> buffer;
    buffer.reserve(count);
    if (count * sizeof(std::uint32_t) >= PixelBufferPool::smallestKept) {
        adviseHugePages(buffer.data(), count * sizeof(std::uint32_t));
    }
    return buffer;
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
    if (auto kept = take(count)) {
        return std::move(*kept);
    }
    auto buffer = freshReservation(count);
    buffer.resize(count);
    return buffer;
}

std::vector<std::uint32_t> PixelBufferPool::reserved(std::size_t count) {
    if (auto kept = take(count)) {
        kept->clear();
        return std::move(*kept);
    }
    return freshReservation(count);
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

#pragma once

#include <cstdint>
#include <memory>

namespace gfx {

/// The blurred alpha of the last shadow a group cast, kept by whoever draws the same content again (a
/// view, from frame to frame): `Canvas::endGroupWithShadow` blurs again only when the group's drawn alpha
/// (its pixels, not where they are) or the blur's size changed. A fade of the shadow's opacity or colour,
/// or a move by whole pixels, reuses it. Copies share what is kept; one thread at a time.
class ShadowCache {
public:
    ShadowCache();
    ~ShadowCache();
    ShadowCache(const ShadowCache&) = default;
    ShadowCache& operator=(const ShadowCache&) = default;

    /// How many times a shadow was blurred through this cache.
    std::uint64_t blurCount() const;
    /// Forgets what is kept.
    void clear();

    /// What is kept; defined in the graphics module's sources.
    struct Kept;
    Kept& kept() const { return *kept_; }

private:
    std::shared_ptr<Kept> kept_;
};

} // namespace gfx

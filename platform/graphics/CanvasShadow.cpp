#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "graphics/Blur.h"
#include "graphics/CanvasBackend.h"
#include "graphics/ShadowCache.h"

namespace gfx {

/// The alpha a blur was made from (the ink box's, row by row), the blur's size and its result.
struct ShadowCache::Kept {
    double sigma = -1.0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> alpha;
    int pad = 0;
    CairoSurface mask;
    std::uint64_t blurCount = 0;
};

ShadowCache::ShadowCache() : kept_(std::make_shared<Kept>()) {}

ShadowCache::~ShadowCache() = default;

std::uint64_t ShadowCache::blurCount() const { return kept_->blurCount; }

void ShadowCache::clear() {
    const std::uint64_t count = kept_->blurCount;
    *kept_ = Kept{};
    kept_->blurCount = count;
}

namespace {

/// A group surface's pixels mapped for reading, unmapped when it goes. Its size and layout are read
/// once: the scans below ask for them at every pixel.
class MappedImage {
public:
    explicit MappedImage(cairo_surface_t* surface)
        : surface_(surface), image_(cairo_surface_map_to_image(surface, nullptr)),
          readable_(cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS &&
                    cairo_image_surface_get_format(image_) == CAIRO_FORMAT_ARGB32 &&
                    cairo_image_surface_get_data(image_)),
          data_(readable_ ? cairo_image_surface_get_data(image_) : nullptr),
          width_(readable_ ? cairo_image_surface_get_width(image_) : 0),
          height_(readable_ ? cairo_image_surface_get_height(image_) : 0),
          stride_(readable_ ? cairo_image_surface_get_stride(image_) : 0) {}
    ~MappedImage() { cairo_surface_unmap_image(surface_, image_); }
    MappedImage(const MappedImage&) = delete;
    MappedImage& operator=(const MappedImage&) = delete;

    bool isReadable() const { return readable_; }
    int width() const { return width_; }
    int height() const { return height_; }
    const std::uint32_t* row(int y) const {
        return reinterpret_cast<const std::uint32_t*>(data_ + static_cast<std::size_t>(y) * stride_);
    }

private:
    cairo_surface_t* surface_;
    cairo_surface_t* image_;
    bool readable_;
    const unsigned char* data_;
    int width_;
    int height_;
    int stride_;
};

/// The pixel box of the mapped pixels that have any alpha.
struct InkBox {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

// Each row is searched from both ends only as far as the box found so far: a full row costs its margins.
InkBox inkBox(const MappedImage& image) {
    int minX = image.width(), minY = image.height(), maxX = -1, maxY = -1;
    const auto inked = [](std::uint32_t pixel) { return (pixel >> 24) != 0; };
    for (int y = 0; y < image.height(); ++y) {
        const std::uint32_t* row = image.row(y);
        const std::uint32_t* first = std::find_if(row, row + minX, inked);
        const std::uint32_t* last = std::find_if(std::make_reverse_iterator(row + image.width()),
                                                 std::make_reverse_iterator(row + maxX + 1), inked)
                                        .base();
        const bool inLeft = first != row + minX;
        const bool inRight = last != row + maxX + 1;
        if (!inLeft && !inRight && !(minX <= maxX && std::any_of(row + minX, row + maxX + 1, inked))) {
            continue;
        }
        if (inLeft) {
            minX = static_cast<int>(first - row);
        }
        if (inRight) {
            maxX = static_cast<int>(last - row) - 1;
        }
        minY = std::min(minY, y);
        maxY = y;
    }
    return maxX < 0 ? InkBox{} : InkBox{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

/// The alpha inside `box` with `pad` transparent pixels around it, as floats 0...255, in `alpha`: one
/// buffer each thread keeps, so a shadow blurred anew in every frame touches no fresh memory.
void paddedAlpha(const MappedImage& image, const InkBox& box, int pad, std::vector<float>& alpha) {
    const int paddedWidth = box.width + 2 * pad;
    alpha.assign(static_cast<std::size_t>(paddedWidth) * (box.height + 2 * pad), 0.0F);
    for (int y = 0; y < box.height; ++y) {
        const std::uint32_t* row = image.row(box.y + y) + box.x;
        float* out = alpha.data() + static_cast<std::size_t>(y + pad) * paddedWidth + pad;
        for (int x = 0; x < box.width; ++x) {
            out[x] = static_cast<float>(row[x] >> 24);
        }
    }
}

std::vector<std::uint8_t> inkAlpha(const MappedImage& image, const InkBox& box) {
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(box.width) * box.height);
    for (int y = 0; y < box.height; ++y) {
        const std::uint32_t* row = image.row(box.y + y) + box.x;
        std::uint8_t* out = alpha.data() + static_cast<std::size_t>(y) * box.width;
        for (int x = 0; x < box.width; ++x) {
            out[x] = static_cast<std::uint8_t>(row[x] >> 24);
        }
    }
    return alpha;
}

// Compared in place, row by row: a kept shadow (one fading) copies none of the drawing.
bool isKept(const ShadowCache::Kept& kept, const MappedImage& image, const InkBox& box, double sigma) {
    if (kept.mask.get() == nullptr || kept.sigma != sigma || kept.width != box.width || kept.height != box.height) {
        return false;
    }
    for (int y = 0; y < box.height; ++y) {
        const std::uint32_t* row = image.row(box.y + y) + box.x;
        const std::uint8_t* alpha = kept.alpha.data() + static_cast<std::size_t>(y) * box.width;
        for (int x = 0; x < box.width; ++x) {
            if (alpha[x] != static_cast<std::uint8_t>(row[x] >> 24)) {
                return false;
            }
        }
    }
    return true;
}

/// `kept` when it is an alpha surface of `width` x `height` (a shadow blurred anew in every frame reuses
/// its surface), else a new one; flushed for writing.
CairoSurface alphaSurface(CairoSurface kept, int width, int height) {
    CairoSurface surface = std::move(kept);
    if (!surface.get() || cairo_image_surface_get_width(surface.get()) != width ||
        cairo_image_surface_get_height(surface.get()) != height) {
        surface = CairoSurface(cairo_image_surface_create(CAIRO_FORMAT_A8, width, height));
    }
    cairo_surface_flush(surface.get());
    return surface;
}

bool isWritable(const CairoSurface& surface) { return cairo_surface_status(surface.get()) == CAIRO_STATUS_SUCCESS; }

unsigned char* surfaceRow(const CairoSurface& surface, int y) {
    return cairo_image_surface_get_data(surface.get()) +
           static_cast<std::size_t>(y) * cairo_image_surface_get_stride(surface.get());
}

// Clamped, then rounded half away from zero: a float plus a half is exact in a double, so the floor
// rounds as lround does.
inline unsigned char alphaLevel(float value) {
    const double clamped = value > 0.0F ? std::min(static_cast<double>(value), 255.0) : 0.0;
    return static_cast<unsigned char>(clamped + 0.5);
}

/// `alphaLevel(from + step * ramp[k])` for each k below `count` into `levels`, four at a time as the same
/// float and double operations (a panel's shadow grows a million of them at each blur).
void rampLevels(unsigned char* levels, float from, float step, const float* ramp, int count) {
    int k = 0;
#if defined(__SSE2__)
    const __m128 start = _mm_set1_ps(from), slope = _mm_set1_ps(step);
    const __m128d none = _mm_setzero_pd(), whole = _mm_set1_pd(255.0), half = _mm_set1_pd(0.5);
    const auto rounded = [&](__m128d value) {
        return _mm_cvttpd_epi32(_mm_add_pd(_mm_min_pd(_mm_max_pd(value, none), whole), half));
    };
    for (; k + 4 <= count; k += 4) {
        const __m128 value = _mm_add_ps(start, _mm_mul_ps(slope, _mm_loadu_ps(ramp + k)));
        const __m128i low = rounded(_mm_cvtps_pd(value)),
                      high = rounded(_mm_cvtps_pd(_mm_movehl_ps(value, value)));
        __m128i packed = _mm_unpacklo_epi64(low, high);
        packed = _mm_packus_epi16(_mm_packs_epi32(packed, packed), packed);
        const auto four = static_cast<std::uint32_t>(_mm_cvtsi128_si32(packed));
        std::memcpy(levels + k, &four, sizeof four);
    }
#endif
    for (; k < count; ++k) {
        levels[k] = alphaLevel(from + step * ramp[k]);
    }
}

/// `alpha` rounded to bytes into `surface`, row by row.
void writeAlpha(const CairoSurface& surface, const std::vector<float>& alpha, int width, int height) {
    for (int y = 0; y < height; ++y) {
        const float* in = alpha.data() + static_cast<std::size_t>(y) * width;
        std::transform(in, in + width, surfaceRow(surface, y), alphaLevel);
    }
}

/// The alpha of `box` with `pad` transparent pixels around it, shrunk by `factor` (a power of two) into
/// block means: `smallWidth` x `smallHeight` blocks, as floats 0...255.
void shrunkAlpha(const MappedImage& image, const InkBox& box, int pad, int factor, int smallWidth, int smallHeight,
                 std::vector<float>& small) {
    small.assign(static_cast<std::size_t>(smallWidth) * smallHeight, 0.0F);
    const int shift = std::countr_zero(static_cast<unsigned>(factor));
    for (int y = 0; y < box.height; ++y) {
        const std::uint32_t* row = image.row(box.y + y) + box.x;
        float* sums = small.data() + static_cast<std::size_t>((y + pad) >> shift) * smallWidth;
        for (int x = 0; x < box.width; ++x) {
            sums[(x + pad) >> shift] += static_cast<float>(row[x] >> 24);
        }
    }
    const float mean = 1.0F / static_cast<float>(factor * factor);
    for (float& value : small) {
        value *= mean;
    }
}

/// Where a target line reads a line `factor` times smaller, bilinearly between small centres, the edges
/// clamped: the first small index and the second's weight.
std::pair<int, float> bilinearTap(int target, int count, int factor) {
    const double position = (target + 0.5) / factor - 0.5;
    const double lower = std::floor(position);
    if (lower < 0.0) {
        return {0, 0.0F};
    }
    if (lower >= count - 1) {
        return {count - 1, 0.0F};
    }
    return {static_cast<int>(lower), static_cast<float>(position - lower)};
}

/// `small` grown by `factor` into `surface`, bilinearly. Each target row blends two small rows; between the
/// first and last small centres each pair of neighbours fills `factor` columns along one ramp.
void writeGrownAlpha(const CairoSurface& surface, const std::vector<float>& small, int smallWidth, int smallHeight,
                     int factor) {
    std::vector<float> ramp(static_cast<std::size_t>(factor)), line(static_cast<std::size_t>(smallWidth));
    for (int k = 0; k < factor; ++k) {
        ramp[k] = (static_cast<float>(k) + 0.5F) / static_cast<float>(factor);
    }
    const int width = smallWidth * factor, half = factor / 2;
    for (int y = 0; y < smallHeight * factor; ++y) {
        const auto [upper, weight] = bilinearTap(y, smallHeight, factor);
        const float* top = small.data() + static_cast<std::size_t>(upper) * smallWidth;
        const float* bottom = weight > 0.0F ? top + smallWidth : top;
        for (int x = 0; x < smallWidth; ++x) {
            line[x] = top[x] + (bottom[x] - top[x]) * weight;
        }
        unsigned char* out = surfaceRow(surface, y);
        std::fill(out, out + half, alphaLevel(line.front()));
        for (int pair = 0; pair + 1 < smallWidth; ++pair) {
            const float from = line[pair], step = line[pair + 1] - line[pair];
            rampLevels(out + half + pair * factor, from, step, ramp.data(), factor);
        }
        std::fill(out + width - half, out + width, alphaLevel(line.back()));
    }
}

/// The blurred alpha of `box` padded by `pad`, into `kept`'s surface: at full resolution through the
/// float passes, or, for a radius large enough, on a copy shrunk by a whole factor and grown back, as
/// pictures are blurred (a radius-150 panel shadow blurs a thousandth of its pixels).
CairoSurface blurredAlpha(CairoSurface kept, const MappedImage& image, const InkBox& box, int pad, double sigma) {
    thread_local std::vector<float> alpha;
    const int factor = detail::reducedBlurFactor(sigma);
    if (factor == 1) {
        const int width = box.width + 2 * pad, height = box.height + 2 * pad;
        paddedAlpha(image, box, pad, alpha);
        detail::threeBoxBlur(alpha, width, height, 1, sigma, BlurEdges::transparent);
        CairoSurface surface = alphaSurface(std::move(kept), width, height);
        if (isWritable(surface)) {
            writeAlpha(surface, alpha, width, height);
            cairo_surface_mark_dirty(surface.get());
        }
        return surface;
    }
    const int smallWidth = (box.width + 2 * pad + factor - 1) / factor;
    const int smallHeight = (box.height + 2 * pad + factor - 1) / factor;
    shrunkAlpha(image, box, pad, factor, smallWidth, smallHeight, alpha);
    detail::threeBoxBlur(alpha, smallWidth, smallHeight, 1, detail::reducedSigma(sigma, factor), BlurEdges::transparent);
    CairoSurface surface = alphaSurface(std::move(kept), smallWidth * factor, smallHeight * factor);
    if (isWritable(surface)) {
        writeGrownAlpha(surface, alpha, smallWidth, smallHeight, factor);
        cairo_surface_mark_dirty(surface.get());
    }
    return surface;
}

} // namespace

void detail::drawShadow(cairo_t* cr, cairo_pattern_t* content, const Shadow& shadow, ShadowCache& cache) {
    cairo_surface_t* group = nullptr;
    if (cairo_pattern_get_surface(content, &group) != CAIRO_STATUS_SUCCESS) {
        return;
    }
    double groupOffsetX = 0.0, groupOffsetY = 0.0;
    cairo_surface_get_device_offset(group, &groupOffsetX, &groupOffsetY);
    const MappedImage pixels(group);
    if (!pixels.isReadable()) {
        return;
    }
    // Radius and offset are in user space; the blur runs in device pixels.
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const double sigma = shadow.sigma() * std::sqrt(std::abs(matrix.xx * matrix.yy - matrix.xy * matrix.yx));
    double offsetX = shadow.offset.width, offsetY = shadow.offset.height;
    cairo_user_to_device_distance(cr, &offsetX, &offsetY);

    // Only the drawn part is blurred: a group spans the whole clip, its content is often far smaller.
    const InkBox box = inkBox(pixels);
    if (box.width == 0) {
        return;
    }
    ShadowCache::Kept& kept = cache.kept();
    if (!isKept(kept, pixels, box, sigma)) {
        const int pad = static_cast<int>(std::ceil(3.0 * sigma)) + 1;
        kept.mask = blurredAlpha(std::move(kept.mask), pixels, box, pad, sigma);
        kept.sigma = sigma;
        kept.width = box.width;
        kept.height = box.height;
        kept.alpha = inkAlpha(pixels, box);
        kept.pad = pad;
        ++kept.blurCount;
    }
    const int pad = kept.pad;

    const Color& color = shadow.color;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_set_source_rgba(cr, color.redComponent(), color.greenComponent(), color.blueComponent(),
                          color.alphaComponent() * std::clamp(shadow.opacity, 0.0, 1.0));
    cairo_mask_surface(cr, kept.mask.get(), box.x - groupOffsetX - pad + offsetX, box.y - groupOffsetY - pad + offsetY);
    cairo_restore(cr);
}

} // namespace gfx

#include "graphics/Blur.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <list>
#include <mutex>

#include "graphics/ImageResampler.h"

namespace gfx {

namespace {

// The box width a reduced-resolution blur runs with: an effective radius (2 sigma) of about 9 pixels.
constexpr double reducedBoxWidth = 9.0;
constexpr std::size_t cacheCapacity = 12;

/// The three box widths whose succession best approximates a gaussian of sigma.
std::array<int, 3> boxSizes(double sigma) {
    constexpr int passes = 3;
    const double ideal = std::sqrt(12.0 * sigma * sigma / passes + 1.0);
    int lower = static_cast<int>(std::floor(ideal));
    if (lower % 2 == 0) {
        --lower;
    }
    const int upper = lower + 2;
    const double lowerCount = (12.0 * sigma * sigma - passes * lower * lower - 4.0 * passes * lower - 3.0 * passes) /
                              (-4.0 * lower - 4.0);
    const auto m = static_cast<int>(std::lround(lowerCount));
    return {m > 0 ? lower : upper, m > 1 ? lower : upper, m > 2 ? lower : upper};
}

int edgeIndex(int index, int count) { return std::clamp(index, 0, count - 1); }

/// One box pass along rows: each value becomes the mean of the 2r+1 values around it.
void horizontalBox(std::vector<float>& values, std::vector<float>& line, int width, int height, int channels,
                   int radius, BlurEdges edges) {
    const float scale = 1.0F / static_cast<float>(2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* row = values.data() + static_cast<std::size_t>(y) * width * channels;
        std::copy(row, row + static_cast<std::size_t>(width) * channels, line.begin());
        const auto at = [&](int x, int c) -> double {
            if (x < 0 || x >= width) {
                return edges == BlurEdges::clamp ? line[static_cast<std::size_t>(edgeIndex(x, width)) * channels + c] : 0.0;
            }
            return line[static_cast<std::size_t>(x) * channels + c];
        };
        for (int c = 0; c < channels; ++c) {
            double sum = 0.0;
            for (int k = -radius; k <= radius; ++k) {
                sum += at(k, c);
            }
            for (int x = 0; x < width; ++x) {
                row[static_cast<std::size_t>(x) * channels + c] = static_cast<float>(sum) * scale;
                sum += at(x + radius + 1, c) - at(x - radius, c);
            }
        }
    }
}

/// One box pass along columns, a whole row at a time so memory is read in order.
void verticalBox(std::vector<float>& values, int width, int height, int channels, int radius, BlurEdges edges) {
    const std::size_t rowLength = static_cast<std::size_t>(width) * channels;
    const std::vector<float> source = values;
    const std::vector<float> zeros(rowLength, 0.0F);
    const auto row = [&](int y) -> const float* {
        if (y < 0 || y >= height) {
            return edges == BlurEdges::clamp ? source.data() + edgeIndex(y, height) * rowLength : zeros.data();
        }
        return source.data() + static_cast<std::size_t>(y) * rowLength;
    };
    std::vector<double> sums(rowLength, 0.0);
    for (int k = -radius; k <= radius; ++k) {
        const float* r = row(k);
        for (std::size_t i = 0; i < rowLength; ++i) {
            sums[i] += r[i];
        }
    }
    const double scale = 1.0 / (2 * radius + 1);
    for (int y = 0; y < height; ++y) {
        float* out = values.data() + static_cast<std::size_t>(y) * rowLength;
        const float* entering = row(y + radius + 1);
        const float* leaving = row(y - radius);
        for (std::size_t i = 0; i < rowLength; ++i) {
            out[i] = static_cast<float>(sums[i] * scale);
            sums[i] += static_cast<double>(entering[i]) - leaving[i];
        }
    }
}

std::vector<float> toFloats(std::span<const std::uint32_t> pixels) {
    std::vector<float> values(pixels.size() * 4);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        for (int c = 0; c < 4; ++c) {
            values[i * 4 + c] = static_cast<float>((pixels[i] >> (24 - 8 * c)) & 0xFFu);
        }
    }
    return values;
}

Image blurPixels(std::span<const std::uint32_t> pixels, int width, int height, double sigma, double scale) {
    std::vector<float> values = toFloats(pixels);
    detail::threeBoxBlur(values, width, height, 4, sigma, BlurEdges::clamp);
    std::vector<std::uint32_t> out(pixels.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = packPremultiplied(values.data() + i * 4);
    }
    return Image::fromPremultipliedPixels(width, height, std::move(out), scale);
}

double sigmaInPixels(const Image& image, double radiusPoints) { return radiusPoints * image.scale() / 2.0; }

/// Saturation change and a tint laid over, in premultiplied space.
Image tinted(const Image& image, double saturation, Color tint, double tintOpacity) {
    std::vector<float> values = toFloats(image.pixels());
    const float t = static_cast<float>(tintOpacity * tint.alphaComponent());
    const std::array<float, 3> tintColor{static_cast<float>(tint.redComponent() * 255.0),
                                         static_cast<float>(tint.greenComponent() * 255.0),
                                         static_cast<float>(tint.blueComponent() * 255.0)};
    for (std::size_t i = 0; i < values.size(); i += 4) {
        float* p = values.data() + i;
        const float luminance = 0.2126F * p[1] + 0.7152F * p[2] + 0.0722F * p[3];
        for (int c = 1; c < 4; ++c) {
            const float saturated = std::clamp(luminance + static_cast<float>(saturation) * (p[c] - luminance), 0.0F, p[0]);
            p[c] = tintColor[c - 1] * t + saturated * (1.0F - t);
        }
        p[0] = 255.0F * t + p[0] * (1.0F - t);
    }
    std::vector<std::uint32_t> out(image.pixels().size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        out[i] = packPremultiplied(values.data() + i * 4);
    }
    return Image::fromPremultipliedPixels(image.pixelWidth(), image.pixelHeight(), std::move(out), image.scale());
}

/// Recent results by (pixels, scale, radius, style, amount). Safe from any thread.
class BlurCache {
public:
    struct Key {
        std::uint64_t identity = 0;
        double scale = 0.0;
        double radius = 0.0;
        int style = 0;
        double amount = 0.0;
        bool operator==(const Key&) const = default;
    };

    template <typename Make>
    Image lookup(const Key& key, Make&& make) {
        {
            std::lock_guard lock(mutex_);
            const auto found = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e.first == key; });
            if (found != entries_.end()) {
                entries_.splice(entries_.begin(), entries_, found);
                return found->second;
            }
        }
        Image result = make();
        std::lock_guard lock(mutex_);
        entries_.emplace_front(key, result);
        if (entries_.size() > cacheCapacity) {
            entries_.pop_back();
        }
        return result;
    }

private:
    std::mutex mutex_;
    std::list<std::pair<Key, Image>> entries_;
};

BlurCache& cache() {
    static BlurCache instance;
    return instance;
}

// The cache's style slot for a plain blur.
constexpr int plainBlur = -1;

} // namespace

void detail::threeBoxBlur(std::vector<float>& values, int width, int height, int channels, double sigma,
                          BlurEdges edges) {
    if (!(sigma > 0.0) || width <= 0 || height <= 0) {
        return;
    }
    std::vector<float> line(static_cast<std::size_t>(width) * channels);
    for (int size : boxSizes(sigma)) {
        if (size > 1) {
            horizontalBox(values, line, width, height, channels, size / 2, edges);
        }
    }
    for (int size : boxSizes(sigma)) {
        if (size > 1) {
            verticalBox(values, width, height, channels, size / 2, edges);
        }
    }
}

Image detail::blurredFullResolution(const Image& image, double radiusPoints) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    return blurPixels(image.pixels(), image.pixelWidth(), image.pixelHeight(), sigmaInPixels(image, radiusPoints),
                      image.scale());
}

Image detail::blurredUncached(const Image& image, double radiusPoints) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    const double sigma = sigmaInPixels(image, radiusPoints);
    // Shrinking by 2 sigma / w leaves three boxes of width w, whose variance plus the resampling's
    // (area average down, bilinear up: a quarter of a small pixel squared) is the gaussian's exactly.
    const double factor = 2.0 * sigma / reducedBoxWidth;
    const int width = image.pixelWidth(), height = image.pixelHeight();
    const int smallWidth = std::max(1, static_cast<int>(std::lround(width / factor)));
    const int smallHeight = std::max(1, static_cast<int>(std::lround(height / factor)));
    if (factor < 2.0 || smallWidth < 3 || smallHeight < 3) {
        return blurredFullResolution(image, radiusPoints);
    }
    const double smallSigma = sigma * std::sqrt(static_cast<double>(smallWidth) * smallHeight / (width * height));
    const std::vector<std::uint32_t> reduced = resamplePremultiplied(image.pixels(), width, height, smallWidth, smallHeight);
    const Image blurredSmall =
        blurPixels(reduced, smallWidth, smallHeight, std::sqrt(std::max(smallSigma * smallSigma - 0.25, 0.0)), 1.0);
    return Image::fromPremultipliedPixels(
        width, height, resamplePremultiplied(blurredSmall.pixels(), smallWidth, smallHeight, width, height), image.scale());
}

Image blurred(const Image& image, double radiusPoints) {
    if (image.isEmpty() || !(radiusPoints > 0.0)) {
        return image;
    }
    const BlurCache::Key key{image.identity(), image.scale(), radiusPoints, plainBlur, 0.0};
    return cache().lookup(key, [&] { return detail::blurredUncached(image, radiusPoints); });
}

Image VisualEffect::apply(const Image& image, BlurStyle style, double amount) {
    amount = std::isnan(amount) ? 0.0 : std::clamp(amount, 0.0, 1.0);
    if (style == BlurStyle::none || amount == 0.0 || image.isEmpty()) {
        return image;
    }
    const BlurCache::Key key{image.identity(), image.scale(), maximumRadius, static_cast<int>(style), amount};
    return cache().lookup(key, [&] {
        const Image soft = detail::blurredUncached(image, maximumRadius * amount);
        if (style == BlurStyle::light) {
            return tinted(soft, 1.0 + 0.8 * amount, Color::white(), 0.3 * amount);
        }
        return tinted(soft, 1.0, Color::white(0.1, 1.0), 0.5 * amount);
    });
}

} // namespace gfx

#include <array>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/Canvas.h"
#include "graphics/ImageContext.h"
#include "graphics/ImageResampler.h"
#include "ImageTestSupport.h"

namespace {

using gfx::Color;
using gfx::Image;
using gfx::ImageContext;
using gfx::Rect;

/// Sharp cells of two colours, one translucent: a sample taken from the wrong place, or a channel
/// from the wrong pixel, shows.
Image sharpCells(int width, int height) {
    return graphics_testing::makeImage(width, height, [](int x, int y) {
        return (x / 5 + y / 7) % 2 ? Color::rgb(0.9, 0.2, 0.1) : Color::rgb(0.1, 0.4 + 0.5 * (x % 2), 0.8, 0.6);
    });
}

/// The picture sampled bilinearly at (x, y) (picture pixels; rounded down, it names the top-left
/// neighbour), edges clamped, one channel (shift) in floats.
double bilinearReference(const Image& image, double x, double y, int shift) {
    const int w = image.pixelWidth(), h = image.pixelHeight();
    const auto at = [&](int px, int py) {
        const std::uint32_t pixel = image.pixels()[std::clamp(py, 0, h - 1) * w + std::clamp(px, 0, w - 1)];
        return static_cast<double>((pixel >> shift) & 0xFFu);
    };
    const int column = static_cast<int>(std::floor(x)), line = static_cast<int>(std::floor(y));
    const double across = x - column, down = y - line;
    const double upper = at(column, line) * (1 - across) + at(column + 1, line) * across;
    const double lower = at(column, line + 1) * (1 - across) + at(column + 1, line + 1) * across;
    return upper * (1 - down) + lower * down;
}

// Rows in every direction, crossing every edge of the picture, with lengths that leave tails of the
// eight-pixel steps, and pictures one and two pixels wide: each pixel is the bilinear sample of its
// position, within the 1/128 steps of the weights.
TEST(TurnedImageTests, SampledRowsAreBilinearSamplesOfTheirPositions) {
    struct Row {
        double x, y, stepX, stepY;
        int count;
    };
    const Row rows[] = {
        {-3.3, 4.6, 0.98, 0.17, 53},   {40.2, -2.5, -0.9, 0.4, 61},  {12.0, 9.0, 0.0, 1.0, 8},
        {-5.0, -5.0, 1.3, 1.1, 29},    {30.7, 30.1, 0.71, -0.71, 7}, {0.5, 20.25, 1.0, 0.0, 45},
        {20.0, 3.0, -0.017, 0.9998, 17},
    };
    for (const int width : {37, 2, 1}) {
        const Image source = sharpCells(width, 23);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << "width " << width << " row from " << row.x << ", " << row.y);
            const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); };
            const gfx::SampledRow sampled{fixed(row.x), fixed(row.y), fixed(row.stepX), fixed(row.stepY)};
            std::vector<std::uint32_t> out(row.count, 0xDEADBEEFu);
            gfx::sampleBilinearRow(source.pixels(), width, source.pixelHeight(), sampled, out);
            for (int i = 0; i < row.count; ++i) {
                const double x = (sampled.x + static_cast<double>(sampled.stepX) * i) / 65536.0;
                const double y = (sampled.y + static_cast<double>(sampled.stepY) * i) / 65536.0;
                for (int shift = 0; shift < 32; shift += 8) {
                    const double expected = bilinearReference(source, x, y, shift);
                    EXPECT_NEAR(static_cast<double>((out[i] >> shift) & 0xFFu), expected, 3.0)
                        << "pixel " << i << " channel " << shift / 8;
                }
            }
        }
    }
}

// Eight pixels at a time read their neighbours one way inside the picture and another near its edges:
// a row sampled whole gives, pixel for pixel, what each of its pixels sampled alone gives. The rows step
// about one pixel a pixel (as a slight turn does), crossing lines, columns and the picture's edges.
TEST(TurnedImageTests, ARowSampledWholeGivesWhatEachPixelSampledAloneGives) {
    struct Row {
        double x, y, stepX, stepY;
    };
    const Row rows[] = {{0.0, 3.0, 1.0, 0.0},   {2.3, 4.6, 0.9998, 0.017},  {1.7, 20.9, 0.9998, -0.017},
                        {-4.2, 6.5, 1.02, 0.2}, {30.5, 2.2, 1.14, 0.01},    {10.1, 21.6, 1.0, 0.05},
                        {40.0, 8.0, 1.3, 0.0},  {50.0, 9.0, -0.9998, 0.02}, {5.0, -0.5, 1.0, 0.03},
                        {3.0, 2.0, 0.97, 0.26}, {60.5, 15.0, -0.96, -0.28}, {20.0, 18.5, 0.9, 0.14}};
    // Every pixel differs from its neighbours on all sides: a neighbour read from the wrong line shows.
    const Image source = graphics_testing::makeImage(64, 23, [](int x, int y) {
        return Color::rgb((x * 7 + y * 13) % 17 / 16.0, (x * 3 + y * 5) % 11 / 10.0, (x + y * 3) % 7 / 6.0,
                          y % 2 ? 1.0 : 0.6);
    });
    const auto fixed = [](double value) { return static_cast<std::int32_t>(std::lround(value * 65536.0)); };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "row from " << row.x << ", " << row.y << " by " << row.stepX);
        const gfx::SampledRow whole{fixed(row.x), fixed(row.y), fixed(row.stepX), fixed(row.stepY)};
        std::vector<std::uint32_t> out(48);
        gfx::sampleBilinearRow(source.pixels(), 64, 23, whole, out);
        for (int i = 0; i < static_cast<int>(out.size()); ++i) {
            const gfx::SampledRow alone{whole.x + whole.stepX * i, whole.y + whole.stepY * i, whole.stepX,
                                        whole.stepY};
            std::uint32_t pixel = 0;
            gfx::sampleBilinearRow(source.pixels(), 64, 23, alone, std::span(&pixel, 1));
            ASSERT_EQ(out[i], pixel) << "pixel " << i;
        }
    }
}

/// The picture drawn into `frame` of a 120 x 100 point context at `scale`, turned by `angle` about the
/// frame's centre, optionally inside a group, with `alpha`.
Image drawTurned(const Image& picture, const Rect& frame, double angle, double scale, bool grouped, double alpha) {
    ImageContext context({120, 100}, {.scale = scale});
    gfx::Canvas& canvas = context.canvas();
    if (grouped) {
        canvas.clipToRect({5, 5, 110, 90}); // a group of the clip's size: its pixels start elsewhere
        canvas.beginGroup();
    }
    canvas.translate(frame.midX(), frame.midY());
    canvas.rotate(angle);
    canvas.translate(-frame.midX(), -frame.midY());
    canvas.setAlpha(alpha);
    canvas.drawImage(picture, frame);
    if (grouped) {
        canvas.endGroup();
    }
    return context.image();
}

// Pixels well inside the turned frame show the picture sampled where the inverse turn puts their centres
// (a sample half a pixel off, or a row or column out, differs by far more than the rounding); pixels well
// outside stay clear. A group's own pixel origin and the canvas's alpha are honoured.
TEST(TurnedImageTests, ATurnedPictureShowsWhatItsTransformPutsUnderEachPixel) {
    const Image picture = sharpCells(64, 48);
    const Rect frame{20, 20, 64, 48};
    struct Case {
        double angle, scale;
        bool grouped;
        double alpha;
    };
    const Case cases[] = {{0.17, 1, false, 1}, {-0.6, 1, true, 1}, {std::numbers::pi / 2, 1, false, 1},
                          {3.2, 1, true, 0.5}, {0.02, 2, false, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " scale " << c.scale << " grouped " << c.grouped);
        const Image shown = drawTurned(picture, frame, c.angle, c.scale, c.grouped, c.alpha);
        const double toPicture = picture.pixelWidth() / frame.width();
        int inside = 0;
        for (int py = 0; py < shown.pixelHeight(); ++py) {
            for (int px = 0; px < shown.pixelWidth(); ++px) {
                // The pixel's centre, in points, turned back into the frame.
                const double dx = (px + 0.5) / c.scale - frame.midX(), dy = (py + 0.5) / c.scale - frame.midY();
                const double fx = dx * std::cos(c.angle) + dy * std::sin(c.angle) + frame.width() / 2;
                const double fy = -dx * std::sin(c.angle) + dy * std::cos(c.angle) + frame.height() / 2;
                const double margin = 1.5 / c.scale;
                const bool wellInside =
                    fx > margin && fx < frame.width() - margin && fy > margin && fy < frame.height() - margin;
                const bool wellOutside = fx < -margin || fx > frame.width() + margin || fy < -margin ||
                                         fy > frame.height() + margin;
                const std::uint32_t pixel = shown.pixels()[py * shown.pixelWidth() + px];
                if (wellOutside) {
                    ASSERT_EQ(pixel, 0u) << "at " << px << ", " << py;
                } else if (wellInside) {
                    ++inside;
                    for (int shift = 0; shift < 32; shift += 8) {
                        const double expected =
                            c.alpha * bilinearReference(picture, fx * toPicture - 0.5, fy * toPicture - 0.5, shift);
                        ASSERT_NEAR(static_cast<double>((pixel >> shift) & 0xFFu), expected, 4.0)
                            << "at " << px << ", " << py << " channel " << shift / 8;
                    }
                }
            }
        }
        EXPECT_GT(inside, static_cast<int>(0.7 * frame.width() * frame.height() * c.scale * c.scale));
    }
}

// The turned copy is made in a buffer kept from one drawing to the next: a smaller picture drawn after a
// larger one shows only itself, and the first drawing is not changed by the second.
TEST(TurnedImageTests, EachTurnedDrawingShowsOnlyItsOwnPicture) {
    const Image large = Image::filled({100, 80}, 1, Color::red());
    const Image small = Image::filled({30, 20}, 1, Color::blue());
    const Image first = drawTurned(large, {10, 10, 100, 80}, 0.3, 1, false, 1);
    const Image second = drawTurned(small, {40, 40, 30, 20}, -0.2, 1, false, 1);
    int blue = 0;
    for (const std::uint32_t pixel : second.pixels()) {
        EXPECT_EQ((pixel >> 16) & 0xFFu, 0u) << "no red from the larger picture";
        blue += (pixel & 0xFFu) == 0xFFu;
    }
    EXPECT_GT(blue, 500);
    EXPECT_EQ(first.pixelAt(60, 50), Color::red());
}

} // namespace

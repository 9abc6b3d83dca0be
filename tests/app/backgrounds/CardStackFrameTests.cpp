#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/TestDriver.h"
#include "ui/ImageView.h"
#include "ui/VisualEffectView.h"
#include "ui/Window.h"

#include "BandedPicture.h"
#include "backgrounds/KestSwipeableView.h"

namespace {

using vayuna::Direction;
using vayuna::KestSwipeableView;

gfx::Image bandedPicture(gfx::Size size, double hue) {
    return devtools::bandedPicture(size, 8, [hue](double t) { return gfx::Color::rgb(hue, 0.3 + 0.5 * t, 0.9 - 0.6 * t); });
}

// The same picture with its top-left pixel clear: that pixel lies outside the card's rounded corner, so
// the card shows the same, but the renderer can no longer take it for opaque and draws all beneath it.
gfx::Image withClearCorner(const gfx::Image& picture) {
    std::vector<std::uint32_t> pixels(picture.pixels().begin(), picture.pixels().end());
    pixels.front() = 0;
    return gfx::Image::fromPremultipliedPixels(picture.pixelWidth(), picture.pixelHeight(), std::move(pixels),
                                               picture.scale());
}

// A picture, a light blur over it and a stack of turned and clipped picture cards, as the background
// screen shows them; `opaqueCards` false gives the same pixels with nothing the renderer may leave out.
struct CardPile {
    std::shared_ptr<ui::Window> window = ui::Window::create({300, 560}, 2.0);
    std::shared_ptr<KestSwipeableView> stack = KestSwipeableView::create({{0, 20}, {300, 520}});
    std::vector<std::shared_ptr<ui::ImageView>> cards;
    bool opaqueCards = true;

    CardPile(bool opaque, std::size_t count) : opaqueCards(opaque) {
        window->addSubview(ui::ImageView::create(bandedPicture(window->size(), 0.6)));
        window->addSubview(ui::VisualEffectView::create(gfx::BlurStyle::light, window->bounds()));
        window->addSubview(stack);
        stack->numberOfActiveView = count;
        stack->numberOfHistoryItem = count;
        stack->setNextView([this, count]() -> std::shared_ptr<ui::View> {
            if (cards.size() == count) {
                return nullptr;
            }
            auto card = ui::ImageView::create(picture(0.1 * static_cast<double>(cards.size())));
            card->setCornerRadius(12);
            card->setClipsToBounds(true);
            cards.push_back(card);
            return card;
        });
    }

    gfx::Image picture(double hue) const {
        const gfx::Image banded = bandedPicture({180, 400}, hue);
        return opaqueCards ? banded : withClearCorner(banded);
    }

    gfx::Image frame() {
        const std::optional<ui::WindowFrame> drawn = window->renderIfNeeded();
        return drawn ? drawn->image : gfx::Image();
    }
};

// How many pixels differ, and by how much at most in any channel.
struct Difference {
    std::size_t pixels = 0;
    int largest = 0;
};

Difference difference(const gfx::Image& a, const gfx::Image& b) {
    if (a.pixels().size() != b.pixels().size()) {
        return {a.pixels().size() + b.pixels().size(), 255};
    }
    Difference found;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) {
        if (a.pixels()[i] == b.pixels()[i]) {
            continue;
        }
        ++found.pixels;
        for (int shift = 0; shift < 32; shift += 8) {
            const int channel = std::abs(static_cast<int>((a.pixels()[i] >> shift) & 0xFF) -
                                         static_cast<int>((b.pixels()[i] >> shift) & 0xFF));
            found.largest = std::max(found.largest, channel);
        }
    }
    return found;
}

// Where a clip's edge crosses a card's antialiased edge, Cairo splits that edge at a rounded point, so
// the few pixels it passes through there take a shade of coverage more or less. An incremental frame
// already differs so from a full redraw along its dirty rectangle (by up to 4 steps, here); leaving out
// covered pixels adds such crossings and nothing else: a handful of edge pixels, a few steps each.
void expectAlike(const gfx::Image& shown, const gfx::Image& drawnWhole, int frame) {
    const Difference found = difference(shown, drawnWhole);
    EXPECT_LE(found.largest, 6) << "frame " << frame;
    EXPECT_LE(found.pixels, 16u) << "frame " << frame;
}

TEST(CoveredCards, AFlungStackShowsWhatDrawingEveryCardShows) {
    dispatch::TestDriver driver;
    CardPile culled(true, 6);
    CardPile reference(false, 6);
    const auto both = [&](auto&& step) {
        step(culled);
        step(reference);
    };
    driver.advance(0.5);
    expectAlike(culled.frame(), reference.frame(), -1);
    for (int frame = 0; frame < 90; ++frame) {
        both([frame](CardPile& pile) {
            if (frame % 45 == 0) {
                pile.stack->swipeTopCard(frame % 90 == 0 ? Direction::Right : Direction::Left);
            } else if (frame % 45 == 30) {
                pile.stack->bringBackLastCard();
            }
        });
        driver.advance(1.0 / 60.0);
        const gfx::Image shown = culled.frame();
        const gfx::Image drawnWhole = reference.frame();
        // An idle frame in one is idle in the other.
        ASSERT_EQ(shown.isEmpty(), drawnWhole.isEmpty()) << "frame " << frame;
        expectAlike(shown, drawnWhole, frame);
    }
    // The cards under the top one were drawn only where they show.
    EXPECT_GT(culled.window->renderer().totals().viewsCovered, 90u);
    EXPECT_EQ(reference.window->renderer().totals().viewsCovered, 0u);
}

TEST(CoveredCards, ACardChangedWhileCoveredShowsItsChangeWhenUncovered) {
    dispatch::TestDriver driver;
    CardPile culled(true, 3);
    CardPile reference(false, 3);
    driver.advance(0.5);
    culled.frame();
    reference.frame();
    // The bottom card, under the other two, gets a plain red picture.
    for (CardPile* pile : {&culled, &reference}) {
        gfx::Image red = gfx::Image::filled({180, 400}, 2.0, gfx::Color::red());
        pile->cards.back()->setImage(pile->opaqueCards ? red : withClearCorner(red));
    }
    expectAlike(culled.frame(), reference.frame(), -1);
    culled.stack->dropTopCard();
    culled.stack->dropTopCard();
    reference.stack->dropTopCard();
    reference.stack->dropTopCard();
    driver.advance(0.5);
    const gfx::Image uncovered = culled.frame();
    expectAlike(uncovered, reference.frame(), -2);
    const gfx::Point middle = culled.stack->containerView()->convertTo(culled.stack->stackCenter(), nullptr);
    EXPECT_EQ(uncovered.pixelAt(static_cast<int>(middle.x * 2), static_cast<int>(middle.y * 2)),
              gfx::Color::red());
}

} // namespace

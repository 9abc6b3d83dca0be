/*
 * Draws the standard controls onto a canvas from a bounds rectangle and a look value, keeping no
 * state between calls. Each function only issues fills, strokes, clips and transforms, so a
 * control can call it from its own draw with whatever it currently shows. Shadowed shapes are
 * filled between beginGroup and endGroupWithShadow so the shadow is cast by the finished shape
 * rather than by each piece. The slider reuses the thumb drawing, and the segmented control lays
 * out its titles through a one-line centred text helper.
 */
#include "ui/ControlStyle.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/Path.h"
#include "graphics/Shadow.h"
#include "graphics/TextLayout.h"
#include "ui/TextDrawing.h"

namespace ui {

namespace {

// Shared by every shadowed thumb: black at 20% opacity, blurred over 4 points and moved 2 points
// down.
gfx::Shadow softShadow() {
    return {.color = gfx::Color::black(), .opacity = 0.2, .radius = 4.0, .offset = {0.0, 2.0}};
}

void drawCentredText(gfx::Canvas& canvas, const std::string& text, const gfx::Rect& rect,
                     const gfx::Font& font, gfx::Color color) {
    // The layout is as wide as the rect and limited to one centred line; its top is set half its
    // height above the rect's middle, so a 16-point-high line in a rect whose midY is 20 starts at
    // y 12.
    const auto layout = gfx::TextLayout::make(
        text, {.font = font, .width = rect.width(), .alignment = gfx::TextAlignment::center, .lineLimit = 1});
    drawText(canvas, *layout, {rect.minX(), rect.midY() - layout->size().height / 2.0}, color);
}

} // namespace

void ControlStyle::drawThumb(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Color color) {
    // Grouping makes the shadow follow the filled ellipse; the rim stroked after the group casts
    // none.
    canvas.beginGroup();
    canvas.fill(gfx::Path::ellipse(rect), color);
    canvas.endGroupWithShadow(softShadow());
    // A faint rim keeps a white thumb visible on a white background.
    gfx::StrokeStyle rim;
    rim.lineWidth = 0.5;
    // Inset by 0.25, half the 0.5 line width, so the whole rim stays inside rect.
    canvas.stroke(gfx::Path::ellipse(rect.insetBy(0.25, 0.25)), gfx::Color::black().withAlphaComponent(0.04),
                  rim);
}

void ControlStyle::drawSwitch(gfx::Canvas& canvas, const gfx::Rect& bounds, const SwitchLook& look) {
    // Clamped so the tint's alpha never exceeds its own and the thumb never leaves the track.
    const double position = std::clamp(look.position, 0.0, 1.0);
    const gfx::Path track =
        gfx::Path::roundedRect(bounds, bounds.height() / 2.0, gfx::RoundedCornerStyle::circular);
    canvas.fill(track, fillGray());
    if (position > 0.0) {
        // The tint is laid over the grey with its alpha scaled by position, so at 0.5 the track is
        // half tinted.
        canvas.fill(track, look.onTint.withAlphaComponent(look.onTint.alphaComponent() * position));
    }
    const double inset = 2.0;
    const double side = bounds.height() - 2.0 * inset;
    // A pressed thumb stretches towards the middle, so the finger on it shows.
    const double width = look.highlighted ? side + 6.0 : side;
    // For a 51 by 31 switch: side is 27, travel is 51 - 4 - 27 = 20, so the thumb's left edge
    // moves from minX + 2 to minX + 22; a highlighted 33-wide thumb travels only 14.
    const double travel = bounds.width() - 2.0 * inset - width;
    const gfx::Rect thumb{bounds.minX() + inset + travel * position, bounds.minY() + inset, width, side};
    canvas.beginGroup();
    canvas.fill(gfx::Path::roundedRect(thumb, side / 2.0, gfx::RoundedCornerStyle::circular), look.thumbTint);
    canvas.endGroupWithShadow(softShadow());
}

void ControlStyle::drawSlider(gfx::Canvas& canvas, const SliderLook& look) {
    const gfx::Rect& track = look.track;
    // The two tints meet under the thumb's centre, held within the track's ends.
    const double split = std::clamp(look.thumb.midX(), track.minX(), track.maxX());
    const double radius = track.height() / 2.0;
    {
        gfx::CanvasStateSaver saver(canvas);
        // Each half fills the whole rounded track under a clip, so both ends keep their round
        // caps; the saver restores the clip when its scope ends.
        canvas.clipToRect({track.minX(), track.minY(), split - track.minX(), track.height()});
        canvas.fill(gfx::Path::roundedRect(track, radius, gfx::RoundedCornerStyle::circular),
                    look.minimumTrackTint);
    }
    {
        gfx::CanvasStateSaver saver(canvas);
        canvas.clipToRect({split, track.minY(), track.maxX() - split, track.height()});
        canvas.fill(gfx::Path::roundedRect(track, radius, gfx::RoundedCornerStyle::circular),
                    look.maximumTrackTint);
    }
    // The visible thumb is a little smaller than its touch rectangle.
    drawThumb(canvas, look.thumb.insetBy(1.5, 1.5), look.thumbTint);
}

void ControlStyle::drawSegmentedControl(gfx::Canvas& canvas, const gfx::Rect& bounds,
                                        const SegmentedLook& look) {
    // The well is drawn even when there are no titles.
    canvas.fill(gfx::Path::roundedRect(bounds, 8.0),
                gfx::Color::rgb(118.0 / 255, 118.0 / 255, 128.0 / 255, 0.12));
    const int count = static_cast<int>(look.titles.size());
    if (count == 0) {
        return;
    }
    // Equal segments: 300 points and 3 titles give 100 each.
    const double width = bounds.width() / count;
    auto segment = [&](int index) {
        return gfx::Rect{bounds.minX() + width * index, bounds.minY(), width, bounds.height()};
    };
    // The default -1, or any index past the end, raises no segment.
    if (look.selectedIndex >= 0 && look.selectedIndex < count) {
        canvas.beginGroup();
        canvas.fill(gfx::Path::roundedRect(segment(look.selectedIndex).insetBy(2.0, 2.0), 7.0),
                    look.selectedTint);
        canvas.endGroupWithShadow(
            {.color = gfx::Color::black(), .opacity = 0.12, .radius = 4.0, .offset = {0, 3}});
    }
    // Hairlines sit on inner boundaries 1 to count - 1, skipping both sides of the selected
    // segment: with 4 segments and segment 1 selected, boundaries 1 and 2 are skipped and only 3
    // is drawn.
    for (int index = 1; index < count; ++index) {
        if (index == look.selectedIndex || index - 1 == look.selectedIndex) {
            continue;
        }
        const double x = bounds.minX() + width * index;
        // One point wide, centred on the boundary, and 7 points short of the top and bottom.
        canvas.fillRect({x - 0.5, bounds.minY() + 7.0, 1.0, bounds.height() - 14.0}, fillGray());
    }
    for (int index = 0; index < count; ++index) {
        const bool selected = index == look.selectedIndex;
        // A highlighted title is dimmed to 40% of the text alpha unless it is also selected.
        const gfx::Color color =
            index == look.highlightedIndex && !selected
                ? look.textColor.withAlphaComponent(look.textColor.alphaComponent() * 0.4)
                : look.textColor;
        drawCentredText(canvas, look.titles[static_cast<std::size_t>(index)],
                        segment(index).insetBy(4.0, 0.0), selected ? look.selectedFont : look.font, color);
    }
}

void ControlStyle::drawActivityIndicator(gfx::Canvas& canvas, const gfx::Rect& bounds, gfx::Color color,
                                         int step, int spokes, double barLength, double barWidth) {
    const gfx::Point middle{bounds.midX(), bounds.midY()};
    const double outer = std::min(bounds.width(), bounds.height()) / 2.0;
    // A spoke count of zero or less draws nothing, and the modulo below is never reached.
    for (int spoke = 0; spoke < spokes; ++spoke) {
        // The spoke at `step` is the brightest; the ones behind it fade out.
        const int age = ((step - spoke) % spokes + spokes) % spokes;
        // Alpha runs from 1 down to 0.25 at the oldest spoke; with 8 spokes, age 5 gives 1 - 0.75
        // * 5 / 7, about 0.46. The max keeps a single spoke from dividing by zero.
        const double alpha = 1.0 - 0.75 * age / std::max(spokes - 1, 1);
        // Saving per spoke keeps each translate and rotate from adding to the next spoke's.
        gfx::CanvasStateSaver saver(canvas);
        canvas.translate(middle.x, middle.y);
        canvas.rotate(2.0 * std::numbers::pi * spoke / spokes);
        // Before rotation the bar starts at the top edge of the inscribed circle and runs
        // barLength towards the middle.
        const gfx::Rect bar{-barWidth / 2.0, -outer, barWidth, barLength};
        canvas.fill(gfx::Path::roundedRect(bar, barWidth / 2.0, gfx::RoundedCornerStyle::circular),
                    color.withAlphaComponent(color.alphaComponent() * alpha));
    }
}

void ControlStyle::drawPageDots(gfx::Canvas& canvas, const gfx::Rect& bounds, int count, int current,
                                gfx::Color tint, gfx::Color currentTint) {
    if (count <= 0) {
        return;
    }
    // The row is centred on midX: 3 dots at a 16-point pitch start 16 points left of it.
    const double firstX = bounds.midX() - dotPitch * (count - 1) / 2.0;
    for (int index = 0; index < count; ++index) {
        const gfx::Rect dot{firstX + dotPitch * index - dotDiameter / 2.0, bounds.midY() - dotDiameter / 2.0,
                            dotDiameter, dotDiameter};
        // A current index outside 0 to count - 1 leaves every dot in tint.
        canvas.fill(gfx::Path::ellipse(dot), index == current ? currentTint : tint);
    }
}

} // namespace ui

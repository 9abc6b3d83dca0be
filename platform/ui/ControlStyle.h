#pragma once

#include <string>
#include <vector>

#include "graphics/Canvas.h"
#include "graphics/Color.h"
#include "graphics/Font.h"
#include "graphics/Rect.h"

namespace ui {

/// The look of the standard controls, apart from their behaviour: each control hands its state to one of
/// these functions in its `draw`. The look: rounded shapes, the system
/// blue tint, white thumbs with a soft shadow. Everything is in the control's own space.
class ControlStyle {
public:
    /// The system colours the controls use.
    static gfx::Color systemBlue() { return gfx::Color::rgb(0.0, 122.0 / 255.0, 1.0); }
    static gfx::Color systemGreen() { return gfx::Color::rgb(52.0 / 255.0, 199.0 / 255.0, 89.0 / 255.0); }
    /// The grey of unfilled tracks and of a switch that is off.
    static gfx::Color fillGray() { return gfx::Color::rgb(120.0 / 255.0, 120.0 / 255.0, 128.0 / 255.0, 0.2); }
    /// What a disabled control's drawing is multiplied by.
    static constexpr double disabledAlpha = 0.45;

    /// A round white thumb with a soft shadow, filling `rect`.
    static void drawThumb(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Color color);

    /// A switch: a capsule track, filled with `onTint` by `position` (0 off ... 1 on), and its thumb.
    struct SwitchLook {
        double position = 0.0;
        gfx::Color onTint = systemGreen();
        gfx::Color thumbTint = gfx::Color::white();
        bool highlighted = false;
    };
    static void drawSwitch(gfx::Canvas& canvas, const gfx::Rect& bounds, const SwitchLook& look);

    /// A slider: the track in two tints split at the thumb, then the thumb.
    struct SliderLook {
        gfx::Rect track;
        gfx::Rect thumb;
        gfx::Color minimumTrackTint = systemBlue();
        gfx::Color maximumTrackTint = fillGray();
        gfx::Color thumbTint = gfx::Color::white();
    };
    static void drawSlider(gfx::Canvas& canvas, const SliderLook& look);

    /// A segmented control: a rounded grey well, the selected segment raised in `selectedTint`, titles
    /// centred in equal segments, hairlines between unselected neighbours.
    struct SegmentedLook {
        std::vector<std::string> titles;
        int selectedIndex = -1;
        int highlightedIndex = -1;
        gfx::Color selectedTint = gfx::Color::white();
        gfx::Color textColor = gfx::Color::black();
        gfx::Font font = gfx::Font::system(13, gfx::FontWeight::regular);
        gfx::Font selectedFont = gfx::Font::system(13, gfx::FontWeight::semibold);
    };
    static void drawSegmentedControl(gfx::Canvas& canvas, const gfx::Rect& bounds, const SegmentedLook& look);

    /// A spinner of `spokes` rounded bars around the middle of `bounds`, the brightest at `step`.
    static void drawActivityIndicator(gfx::Canvas& canvas, const gfx::Rect& bounds, gfx::Color color,
                                      int step, int spokes, double barLength, double barWidth);

    /// A row of `count` dots centred in `bounds`, the `current` one in `currentTint`.
    static void drawPageDots(gfx::Canvas& canvas, const gfx::Rect& bounds, int count, int current,
                             gfx::Color tint, gfx::Color currentTint);
    /// The dots' diameter and the distance between dot centres, in points.
    static constexpr double dotDiameter = 7.0;
    static constexpr double dotPitch = 16.0;
};

} // namespace ui

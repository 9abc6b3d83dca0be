/*
 * Builds the status bar value from a device profile and orientation, then paints the time and a
 * battery onto a canvas. make takes the top safe-area inset as the bar's height and picks a layout
 * from the idiom and that height. draw places the time and battery by that layout. drawnOver and
 * strip both go through composed, which paints the screen image first and the bar on top; they
 * differ only in the size of the image made.
 */
#include "host/StatusBar.h"

#include "foundation/DateFormatter.h"
#include "graphics/ImageContext.h"
#include "graphics/TextRenderer.h"

namespace device {

namespace {

// A top inset this tall holds a camera housing rather than only the bar.
constexpr double housingInset = 40.0;
constexpr gfx::Size batterySize{25, 12};
constexpr double edgeMargin = 16.0;

gfx::Color contentColor(ui::StatusBarStyle style) {
    return style == ui::StatusBarStyle::lightContent ? gfx::Color::white() : gfx::Color::black();
}

// The battery: a rounded outline, its charge (always full: the simulated device runs on mains) and the
// terminal's nub on the right.
void drawBattery(gfx::Canvas& canvas, const gfx::Rect& body, gfx::Color color) {
    canvas.stroke(gfx::Path::roundedRect(body.insetBy(0.5, 0.5), 3.5), color.withAlphaComponent(0.4));
    canvas.fill(gfx::Path::roundedRect(body.insetBy(2, 2), 2), color);
    // The nub sits one point right of the body, 1.5 wide and 4 tall, and is centred on the body's
    // vertical middle.
    const gfx::Rect nub{body.maxX() + 1, body.midY() - 2, 1.5, 4};
    canvas.fill(gfx::Path::roundedRect(nub, 0.75), color.withAlphaComponent(0.4));
}

} // namespace

std::optional<StatusBar> StatusBar::make(const DeviceProfile& profile, Orientation orientation,
                                         ui::StatusBarStyle style) {
    // The top inset is the bar's height; zero or less means the device shows no bar in this
    // orientation.
    const double height = profile.safeAreaInsets(orientation).top;
    if (height <= 0) {
        return std::nullopt;
    }
    StatusBar bar;
    bar.style = style;
    bar.time = currentTime();
    bar.size = {profile.size(orientation).width, height};
    // Tablets take the leading layout whatever their inset. Other devices go beside a housing when
    // the inset is at least 40 and stay centred otherwise: a 59-point inset gives besideHousing, a
    // 20-point one gives centred.
    if (profile.idiom == Idiom::pad) {
        bar.layout = Layout::leading;
    } else if (height >= housingInset) {
        bar.layout = Layout::besideHousing;
    }
    return bar;
}

std::string StatusBar::currentTime() {
    // The formatter is made on the first call and reused; "H:mm" gives a 24-hour clock with no
    // leading zero on the hour.
    static const auto formatter = [] {
        auto made = foundation::DateFormatter::create();
        made->setDateFormat("H:mm");
        return made;
    }();
    return formatter->string(foundation::Date::now());
}

void StatusBar::draw(gfx::Canvas& canvas) const {
    const gfx::Color color = contentColor(style);
    const double width = size.width;
    const double height = size.height;
    // Beside a housing each item is centred in its ear (a sixth of the width in from the edge).
    const double ear = width / 6.0;
    gfx::TextLayout::Parameters text;
    // Bars tall enough for a housing use 17-point text; the others use 12.
    text.font = gfx::Font::system(height >= housingInset ? 17 : 12, gfx::FontWeight::semibold);
    text.alignment = gfx::TextAlignment::center;
    gfx::Rect timeRect{0, 0, width, height};
    switch (layout) {
    case Layout::besideHousing:
        // The time box is a quarter of the width, centred on the left ear. For a width of 390 the
        // ear is 65, so the box runs from 16.25 to 113.75.
        timeRect = {ear - width / 8, 0, width / 4, height};
        break;
    case Layout::centred:
        break;
    case Layout::leading:
        text.alignment = gfx::TextAlignment::left;
        timeRect = {edgeMargin, 0, width / 2, height};
        break;
    }
    gfx::TextRenderer::draw(canvas, time, text, timeRect, color);
    // Beside a housing the battery is centred on the right ear, mirroring the time. Otherwise its
    // right edge sits edgeMargin from the edge: for a width of 320 its middle is 320 - 16 - 12.5 =
    // 291.5.
    const double batteryMidX = layout == Layout::besideHousing ? width - ear : width - edgeMargin - batterySize.width / 2;
    drawBattery(canvas,
                {batteryMidX - batterySize.width / 2, (height - batterySize.height) / 2, batterySize.width,
                 batterySize.height},
                color);
}

gfx::Image StatusBar::drawnOver(const gfx::Image& screen) const {
    return composed(screen, screen.size());
}

gfx::Image StatusBar::strip(const gfx::Image& screen) const {
    return composed(screen, size);
}

gfx::Image StatusBar::composed(const gfx::Image& screen, gfx::Size extent) const {
    // The context takes the screen's scale, so the bar is drawn at the screen's pixel density. For
    // strip the extent is only the bar's size, so the full-screen image drawn first is clipped to
    // the strip.
    gfx::ImageContext context(extent, {.scale = screen.scale()});
    context.canvas().drawImage(screen, {{0, 0}, screen.size()});
    draw(context.canvas());
    return context.image();
}

} // namespace device

/*
 * Shared setup for the image menu tests: a window whose host view holds a real background
 * controller built from a registered storyboard, plus a foreground that records every colour and
 * shadow call. MenuHost is the menu's delegate. It makes the menu on the first imageMenu() call
 * from initialSlot, keeps what it is asked to present in a list without showing it, and counts
 * hides before passing them to the base. ImageMenuTest exposes the menu's outlets, the stored slot
 * and what the background shows, so tests check results through those helpers.
 */
#pragma once

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "dispatch/TestDriver.h"
#include "ui/AlertController.h"
#include "ui/EventDispatcher.h"
#include "ui/Storyboard.h"
#include "ui/SyntheticTouches.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "BackgroundFixture.h"
#include "backgrounds/BackgroundViewController.h"
#include "backgrounds/ColorPickerNib.h"
#include "backgrounds/ImageMenu.h"
#include "backgrounds/ImageMenuDelegate.h"
#include "backgrounds/ImageMenuInterfaces.h"
#include "shell/AppSettings.h"
#include "shell/ScreenProtocols.h"

namespace background_testing {

/// The screen in front of the background: records the colours and shadows the editor applies.
class RecordingForeground final : public vayuna::Shadowable {
public:
    // No colourable views are returned, so text colours reach the test only through the recorded
    // calls.
    std::vector<std::shared_ptr<ui::View>> colorableViews() const override { return {}; }
    void applyTextColor(const gfx::Color& color) override { colours.push_back(color); }
    void applyShadows(bool enabled) override { shadows.push_back(enabled); }

    // Calls are appended in order; tests clear these lists between cases.
    std::vector<gfx::Color> colours;
    std::vector<bool> shadows;
};

/// A screen hosting the editor over a real background controller, with a recording foreground; what it
/// is asked to present is kept, not shown.
class MenuHost final : public ui::ViewController, public vayuna::ImageMenuDelegate {
public:
    // A private constructor with create keeps every host owned by a shared_ptr, which weakHost's
    // shared_from_this needs.
    static std::shared_ptr<MenuHost> create(bool withDashboard) {
        std::shared_ptr<MenuHost> host(new MenuHost());
        host->withDashboard_ = withDashboard;
        return host;
    }

    std::shared_ptr<vayuna::ImageMenu> imageMenu() override {
        // The menu is made once, from initialSlot, so a test must set initialSlot before its first
        // menu() call, as MenuWithoutDashboard does in its constructor.
        if (!menu) {
            menu = createImageMenu(initialSlot);
        }
        return menu;
    }
    std::shared_ptr<vayuna::ChangeableBackground> changeableBackground() override { return background; }
    std::shared_ptr<vayuna::Shadowable> changeableForeground() override { return foreground; }
    bool foregroundShowsStoredBlur() override { return showsStoredBlur; }
    ui::ViewController& hostController() override { return *this; }
    bool hostsDashboard() const override { return withDashboard_; }
    // Records the controller and reports success without presenting it; the animation flag and
    // completion are ignored.
    bool present(const std::shared_ptr<ui::ViewController>& controller, bool, Completion) override {
        presented.push_back(controller);
        return true;
    }
    void hideImageMenu() override {
        // Counts the hide, then runs the base behaviour so the menu still hides.
        ++hides;
        ImageMenuDelegate::hideImageMenu();
    }

    /// The alert presented last; none when nothing was.
    std::shared_ptr<ui::AlertController> lastAlert() const {
        // dynamic_pointer_cast yields null when the last presented controller is not an alert.
        return presented.empty() ? nullptr : std::dynamic_pointer_cast<ui::AlertController>(presented.back());
    }

    vayuna::PickerHostType initialSlot = vayuna::PickerHostType::mainScreen(vayuna::ImageWeatherType::clear);
    std::shared_ptr<vayuna::ImageMenu> menu;
    std::shared_ptr<vayuna::BackgroundViewController> background;
    std::shared_ptr<RecordingForeground> foreground = std::make_shared<RecordingForeground>();
    // Returned by foregroundShowsStoredBlur; a refresh test flips it to check whether the stored
    // blur is pushed to the background.
    bool showsStoredBlur = true;
    std::vector<std::shared_ptr<ui::ViewController>> presented;
    int hides = 0;

protected:
    std::weak_ptr<vayuna::ImageMenuDelegate> weakHost() override {
        // Casting to MenuHost lets the weak_ptr convert to the ImageMenuDelegate base.
        return std::static_pointer_cast<MenuHost>(shared_from_this());
    }

private:
    MenuHost() = default;
    // Defaults to true; only create changes it.
    bool withDashboard_ = true;
};

/// A host of `width` points in a window of its size, with the background behind it; the menu is made
/// when a test first asks for it.
class ImageMenuTest : public BackgroundTest {
protected:
    // The window is 852 points tall, with width given per test class: 393 by default, 820 for the
    // wide tests.
    explicit ImageMenuTest(double width = 393, bool withDashboard = true)
        : window(ui::Window::create({width, 852}, 1)), host(MenuHost::create(withDashboard)) {
        vayuna::registerImageMenuInterfaces();
        vayuna::registerColorPickerNib();
        // Registers a "background" scene built by buildBackgroundScene, so the instantiation below
        // yields a real BackgroundViewController.
        ui::Storyboard::registerStoryboard(
            "MenuTests", "background",
            {{"background", ui::Scene::of<vayuna::BackgroundViewController>(vayuna::buildBackgroundScene)}});
        host->background = std::static_pointer_cast<vayuna::BackgroundViewController>(
            ui::Storyboard::named("MenuTests")->instantiateViewController("background"));
        host->view()->setFrame(window->bounds());
        window->addSubview(host->view());
        // The background view is added to the host view first, so the menu and catcher added later
        // sit above it.
        host->view()->addSubview(host->background->view());
        host->background->view()->setFrame(window->bounds());
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
    }

    std::shared_ptr<vayuna::ImageMenu> menu() { return host->imageMenu(); }
    /// The menu's outlets, which the interface file always connects.
    template <class T>
    static T& connected(const std::shared_ptr<T>& outlet) {
        // Throws rather than dereferencing null, so a missing outlet fails the test with a
        // message.
        if (!outlet) {
            throw std::logic_error("an outlet of the menu is missing");
        }
        return *outlet;
    }
    ui::Slider& blurSlider() { return connected(menu()->blurSlider()); }
    ui::Slider& brightnessSlider() { return connected(menu()->brightnessSlider()); }
    // The colour picker is dereferenced directly, without the connected check.
    vayuna::ColorPicker& picker() { return *menu()->colorPicker(); }
    ui::Label& title() { return connected(menu()->titleLabel()); }
    std::optional<gfx::Color> brightnessLayerColour() const {
        return connected(host->background->backgroundBrightness()).backgroundColor();
    }
    void show() {
        // isVisible is set before toggleImageMenu(true) runs.
        menu()->isVisible = true;
        menu()->toggleImageMenu(true);
    }
    void hide() { host->hideImageMenu(); }
    /// The confirm buttons in the host's view.
    std::size_t confirmButtonsShown() const {
        std::size_t count = 0;
        for (const auto& view : host->view()->subviews()) {
            // The bool adds 1 for each ConfirmBackgroundButton among the host view's direct
            // subviews.
            count += std::dynamic_pointer_cast<vayuna::ConfirmBackgroundButton>(view) != nullptr;
        }
        return count;
    }
    /// The stored slot, as written (no first-launch override).
    static vayuna::Background stored(vayuna::PickerHostType slot) { return slot.storedBackgroundSettings(); }
    static void store(vayuna::PickerHostType slot, const vayuna::Background& background) {
        slot.setBackgroundSettings(background);
    }
    /// The picture the background shows.
    std::optional<gfx::Image> pictureShown() const {
        const auto view = host->background->backgroundImage();
        if (!view) {
            return std::nullopt;
        }
        // A background with no image view gives std::nullopt rather than an empty image.
        return std::optional<gfx::Image>(view->image());
    }
    // The blur shown is the animator's fraction complete, not the slider's value.
    double blurShown() const { return host->background->blurAnimator()->fractionComplete(); }

    dispatch::TestDriver driver;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<MenuHost> host;
    ui::EventDispatcher dispatcher{window};
    ui::SyntheticTouches touches{dispatcher, driver};
};

} // namespace background_testing

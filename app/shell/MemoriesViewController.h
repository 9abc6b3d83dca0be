#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "graphics/Image.h"
#include "shell/MemoriesSnapshot.h"
#include "shell/ScreenProtocols.h"
#include "ui/ViewController.h"

namespace dispatch {
class Timer;
}
namespace ui {
class AlertController;
class ImageView;
class VisualEffectView;
} // namespace ui

namespace vayuna {

class KestSwipeableView;
struct Movement;

/// The memories screen: dated snapshots as a fanned card stack over a blurred picture of the pages,
/// with "Oldest", "Rewind" and "Newest" in the toolbar, "Done" and the export button above.
///
/// Presented in a navigation controller without animation. Cards are made one per 0.01 s tick while
/// the screen loads; a snapshot without a picture gets a plain card. With fewer than three recorded
/// snapshots it is in demo mode and explains itself in an alert 1 s after loading, which closes by
/// itself 3 s later or at once on a tap anywhere. Turning the device closes it. Every delayed closure
/// holds the screen weakly; its timer stops when it goes. Main thread only.
class MemoriesViewController final : public ui::ViewController, public ExportHost {
public:
    /// Presents the recorded snapshots (followed by `demoSnapshots` while there are two or fewer) over
    /// `presenter`, with `background` behind them.
    static std::shared_ptr<MemoriesViewController> present(const std::shared_ptr<ui::ViewController>& presenter,
                                                           std::optional<gfx::Image> background,
                                                           const MemoriesSnapshots& demoSnapshots);
    static std::shared_ptr<MemoriesViewController> create(MemoriesSnapshots snapshots,
                                                          std::optional<gfx::Image> background);
    ~MemoriesViewController() override;

    const MemoriesSnapshots& snapshots() const { return snapshots_; }
    const MemoriesSnapshots& scaledSnapshots() const { return scaledSnapshots_; }
    bool isDemo() const { return demo_; }
    void setDemo(bool demo) { demo_ = demo; }
    bool cardsLongAnimationInProgress() const { return cardsLongAnimationInProgress_; }
    const std::shared_ptr<KestSwipeableView>& swipeableView() const { return swipeableView_; }
    const std::shared_ptr<ui::AlertController>& demoAlert() const { return demoAlert_; }
    bool isScaling() const { return scalingTimer_ != nullptr; }

    // MARK: Actions
    void dismissSelf();
    void oldest();
    void rewind();
    void newest();
    void exportButtonPressed(ui::Control& sender) override;
    void dismissAlert();

    /// The snapshot of the top card; a fresh one with an empty picture and the current date without one.
    std::shared_ptr<MemoriesSnapshot> currentSnapshot() const;
    /// The card picture for a snapshot picture, sized for the screen at random within 10 points.
    std::optional<gfx::Image> scaledCardImage(const std::optional<gfx::Image>& picture) const;

    std::vector<std::shared_ptr<ui::View>> screenshotHiddenViews() const override { return {}; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillTransition(gfx::Size size) override;

private:
    MemoriesViewController(MemoriesSnapshots snapshots, std::optional<gfx::Image> background);
    void setupBackground();
    void setupNavigation();
    void setupCardStack();
    void startScalingTimer();
    void scaleNextSnapshot();
    void stopScaling();
    void setCardsVisible(bool visible, std::function<void()> completion = {});
    void refreshTitle();
    void showDemoAlert();
    bool shouldSwipe(const Movement& movement, KestSwipeableView& stack) const;
    std::size_t activeCount() const;
    template <class Step>
    void afterDelay(double seconds, Step step);

    MemoriesSnapshots snapshots_;
    MemoriesSnapshots scaledSnapshots_;
    std::shared_ptr<dispatch::Timer> scalingTimer_;
    std::optional<gfx::Image> background_;
    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::VisualEffectView> blurView_;
    std::shared_ptr<KestSwipeableView> swipeableView_;
    std::shared_ptr<ui::AlertController> demoAlert_;
    bool demo_ = false;
    bool cardsLongAnimationInProgress_ = false;
};

} // namespace vayuna

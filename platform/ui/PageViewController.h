#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "ui/PageViewControllerDataSource.h"
#include "ui/PageViewControllerDelegate.h"
#include "ui/ViewController.h"

namespace ui {

class PageControl;
class ScrollView;

/// Which way `setViewControllers` moves: forward shows the new page as if it came from the right.
enum class PageDirection { forward, reverse };

/// Shows one page (a child controller) at a time and lets the finger swipe horizontally to the pages
/// the data source gives before and after it (scroll style).
///
/// Its view holds, as direct subviews, a paging `ScrollView` and, when the data source gives a
/// presentation count, a `PageControl` along the bottom. A swipe adds the pending page as a child,
/// sends `willTransitionTo`, and when the content comes to rest either completes (the pending page is
/// shown) or cancels (the old page stays); the appearance order of both is in
/// docs/platform/ui-controllers.md. The data source and delegate are held weakly; the pages strongly,
/// as children. Main thread only.
class PageViewController : public ViewController {
public:
    using Pages = std::vector<std::shared_ptr<ViewController>>;

    static std::shared_ptr<PageViewController> create();
    ~PageViewController() override;

    /// The shown page (one, or none before the first `setViewControllers`).
    const Pages& viewControllers() const { return pages_; }
    /// How long an animated `setViewControllers` slides, in seconds.
    static constexpr double slideDuration = 0.3;

    /// Shows `pages.front()`; `viewControllers()` is the new list at once. On screen and animated, the
    /// new page slides in from the right (`forward`) or the left (`reverse`) while the old one slides
    /// out: old `willDisappear`, new `willAppear`, the slide, old `didDisappear`, new `didAppear`, then
    /// `completion(true)`. Swipes wait until the slide ends; another call meanwhile ends it at once.
    /// Otherwise the swap is at once (appearance calls only on screen), and `completion` runs before
    /// returning, or on the main queue's next turn when animated.
    void setViewControllers(const Pages& pages, PageDirection direction, bool animated,
                            std::function<void(bool finished)> completion = {});

    std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
    /// A new data source (or none) re-reads the neighbours and the page control at once.
    void setDataSource(std::weak_ptr<PageViewControllerDataSource> dataSource);
    std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

    /// The paging scroll view among the view's subviews (loads the view).
    std::shared_ptr<ScrollView> scrollView();
    /// The page control among the view's subviews, if the data source gives a count.
    std::shared_ptr<PageControl> pageControl() const { return pageControl_; }
    /// The page a swipe is moving towards, if one is.
    std::shared_ptr<ViewController> pendingViewController() const { return pending_; }

protected:
    PageViewController();

    void loadView() override;
    void viewWillLayoutSubviews() override;

private:
    class ScrollObserver;

    void scrollDidMove();
    void scrollDidRest();
    void arrangeSlots();
    void slideTo(const std::shared_ptr<ViewController>& next, PageDirection direction,
                 std::function<void(bool)> completion);
    void finishSlide();
    void startSwipe(const std::shared_ptr<ViewController>& target);
    void finishSwipe(bool completed);
    void updatePageControl();
    void showPage(const std::shared_ptr<ViewController>& page);
    void hidePage(const std::shared_ptr<ViewController>& page);
    double pageWidth() const;
    bool isOnScreen() const;

    Pages pages_;
    std::shared_ptr<ViewController> before_;
    std::shared_ptr<ViewController> after_;
    std::shared_ptr<ViewController> pending_;
    /// The page sliding out while an animated `setViewControllers` runs, and what to call after it.
    std::shared_ptr<ViewController> leaving_;
    std::function<void(bool)> slideCompletion_;
    /// Counts slides, so the end of one that a later call already ended finds it is stale.
    int slides_ = 0;
    std::weak_ptr<PageViewControllerDataSource> dataSource_;
    std::weak_ptr<PageViewControllerDelegate> delegate_;
    std::shared_ptr<ScrollView> scroll_;
    std::shared_ptr<PageControl> pageControl_;
    std::shared_ptr<ScrollObserver> observer_;
    double restingOffset_ = 0;
    bool arranging_ = false;
};

} // namespace ui

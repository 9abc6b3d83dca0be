/*
 * Shows one child page in a horizontally paging scroll view whose content holds one slot per
 * neighbour the data source gives. arrangeSlots sizes that content and parks it at restingOffset_.
 * ScrollObserver forwards scroll reports: a drag off the resting offset starts a swipe toward
 * before_ or after_, and coming to rest completes or cancels it in finishSwipe. An animated
 * setViewControllers instead runs a slide, tracked by leaving_ and slides_. While pending_ or
 * leaving_ is set, layout and data-source changes hold off on rearranging, and the end of the
 * swipe or slide rearranges.
 */
#include "ui/PageViewController.h"

#include <cmath>

#include "dispatch/Queue.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"
#include "ui/ScrollViewDelegate.h"
#include "ui/TransitionDriver.h"

namespace ui {

namespace {
constexpr double pageControlHeight = 26.0;
}

/// Turns the scroll view's reports into the pager's swipe steps; holds the pager weakly.
class PageViewController::ScrollObserver final : public ScrollViewDelegate {
public:
    explicit ScrollObserver(std::weak_ptr<PageViewController> pager) : pager_(std::move(pager)) {}

    void scrollViewDidScroll(ScrollView&) override {
        if (auto pager = pager_.lock()) {
            pager->scrollDidMove();
        }
    }
    // With deceleration coming, the rest is reported by scrollViewDidEndDecelerating instead, so
    // scrollDidRest runs once per drag.
    void scrollViewDidEndDragging(ScrollView&, bool willDecelerate) override {
        if (!willDecelerate) {
            rest();
        }
    }
    void scrollViewDidEndDecelerating(ScrollView&) override { rest(); }
    void scrollViewDidEndScrollingAnimation(ScrollView&) override { rest(); }

private:
    void rest() {
        if (auto pager = pager_.lock()) {
            pager->scrollDidRest();
        }
    }

    std::weak_ptr<PageViewController> pager_;
};

std::shared_ptr<PageViewController> PageViewController::create() {
    return std::shared_ptr<PageViewController>(new PageViewController());
}

PageViewController::PageViewController() = default;
PageViewController::~PageViewController() = default;

void PageViewController::loadView() {
    auto root = makeRootView();
    scroll_ = ScrollView::create(root->bounds());
    scroll_->setPagingEnabled(true);
    scroll_->setShowsHorizontalScrollIndicator(false);
    scroll_->setShowsVerticalScrollIndicator(false);
    // The pager owns the observer through observer_; the observer points back only weakly, so this
    // pair forms no cycle.
    observer_ = std::make_shared<ScrollObserver>(std::static_pointer_cast<PageViewController>(shared_from_this()));
    scroll_->setDelegate(observer_);
    root->addSubview(scroll_);
    setView(root);
}

std::shared_ptr<ScrollView> PageViewController::scrollView() {
    loadViewIfNeeded();
    return scroll_;
}

double PageViewController::pageWidth() const {
    // Zero before the view loads, which also keeps setViewControllers from sliding.
    return scroll_ ? scroll_->bounds().width() : 0.0;
}

bool PageViewController::isOnScreen() const {
    return appearanceState() == AppearanceState::appeared;
}

void PageViewController::viewWillLayoutSubviews() {
    const auto bounds = view()->bounds();
    scroll_->setFrame(bounds);
    if (pageControl_) {
        const double bottom = bounds.height() - view()->safeAreaInsets().bottom;
        // The control sits just above the bottom safe inset: a height of 800 with an inset of 34
        // puts it at y 740.
        pageControl_->setFrame({{0, bottom - pageControlHeight}, {bounds.width(), pageControlHeight}});
    }
    // Rearranging now would reset the content offset under a dragging finger or under the sliding
    // pages.
    if (!pending_ && !leaving_) {
        arrangeSlots();
    }
}

// MARK: Pages

void PageViewController::setViewControllers(const Pages& pages, PageDirection direction, bool animated,
                                            std::function<void(bool)> completion) {
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    loadViewIfNeeded();
    // A pending swipe is cancelled, so the old page stays, and a running slide is finished at
    // once, before the new page replaces them.
    if (pending_) {
        finishSwipe(false);
    }
    if (leaving_) {
        finishSlide();
    }
    auto old = pages_.empty() ? nullptr : pages_.front();
    auto next = pages.empty() ? nullptr : pages.front();
    // Slides only between two different pages while the pager has appeared and has a width;
    // anything else swaps at once.
    if (animated && old && next && old != next && isOnScreen() && pageWidth() > 0) {
        return slideTo(next, direction, std::move(completion));
    }
    if (old != next) {
        if (old) {
            hidePage(old);
        }
        // Only the front page is kept.
        pages_ = next ? Pages{next} : Pages{};
        if (next) {
            showPage(next);
        }
    }
    arrangeSlots();
    updatePageControl();
    if (!completion) {
        return;
    }
    if (animated) {
        // An animated call that could not slide still reports on the next turn, as a slide would.
        dispatch::main().async([completion = std::move(completion)] { completion(true); });
    } else {
        completion(true);
    }
}

// The new page comes in beside the old one inside the scroll view's content, and both move by a page.
void PageViewController::slideTo(const std::shared_ptr<ViewController>& next, PageDirection direction,
                                 std::function<void(bool)> completion) {
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    leaving_ = pages_.front();
    slideCompletion_ = std::move(completion);
    pages_ = {next};
    // Signed width: forward places the new page one width to the right and moves the old one a
    // width to the left.
    const double width = direction == PageDirection::forward ? pageWidth() : -pageWidth();
    const gfx::Rect resting = leaving_->view()->frame();
    addChild(next);
    next->view()->setFrame(resting.offsetBy(width, 0));
    scroll_->addSubview(next->view());
    // Swipes are off during the slide; finishSlide turns them back on.
    scroll_->setScrollEnabled(false);
    leaving_->beginAppearanceTransition(false, true);
    next->beginAppearanceTransition(true, true);
    updatePageControl();
    // Numbers this slide. If a later call finishes it and starts slide 2, this slide's end block
    // sees slides_ at 2 and does nothing.
    const int slide = ++slides_;
    detail::runTransition(
        slideDuration,
        [&] {
            leaving_->view()->setFrame(resting.offsetBy(-width, 0));
            next->view()->setFrame(resting);
        },
        [weak = std::weak_ptr(self), slide] {
            auto pager = weak.lock();
            // A later call may have ended this slide already.
            if (pager && pager->leaving_ && pager->slides_ == slide) {
                pager->finishSlide();
            }
        });
}

void PageViewController::finishSlide() {
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    // Taking leaving_ and the completion out first makes the completion run once and lets
    // arrangeSlots and later calls see no slide.
    auto old = std::move(leaving_);
    auto completion = std::move(slideCompletion_);
    leaving_.reset();
    auto next = pages_.front();
    old->endAppearanceTransition();
    next->endAppearanceTransition();
    old->viewIfLoaded()->removeFromSuperview();
    old->removeFromParent();
    next->didMove(self);
    scroll_->setScrollEnabled(true);
    arrangeSlots();
    if (completion) {
        completion(true);
    }
}

void PageViewController::showPage(const std::shared_ptr<ViewController>& page) {
    addChild(page);
    scroll_->addSubview(page->view());
    // Off screen the page gets no appearance calls here.
    if (isOnScreen()) {
        page->beginAppearanceTransition(true, false);
        page->endAppearanceTransition();
    }
    page->didMove(std::static_pointer_cast<ViewController>(shared_from_this()));
}

void PageViewController::hidePage(const std::shared_ptr<ViewController>& page) {
    // A page that has already disappeared is not sent the disappearance a second time.
    if (page->appearanceState() != AppearanceState::disappeared) {
        page->beginAppearanceTransition(false, false);
        page->endAppearanceTransition();
    }
    if (auto view = page->viewIfLoaded()) {
        view->removeFromSuperview();
    }
    page->removeFromParent();
}

void PageViewController::setDataSource(std::weak_ptr<PageViewControllerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
    // Before the view loads there is nothing to arrange; during a swipe or slide, its end does the
    // rearranging.
    if (isViewLoaded() && !pending_ && !leaving_) {
        arrangeSlots();
        updatePageControl();
    }
}

void PageViewController::arrangeSlots() {
    // arranging_ also tells scrollDidMove and scrollDidRest to ignore the offset and size changes
    // made below.
    if (!scroll_ || arranging_) {
        return;
    }
    arranging_ = true;
    auto current = pages_.empty() ? nullptr : pages_.front();
    auto source = dataSource();
    before_ = current && source ? source->viewControllerBefore(*this, *current) : nullptr;
    after_ = current && source ? source->viewControllerAfter(*this, *current) : nullptr;
    const double width = pageWidth();
    const double height = scroll_->bounds().height();
    const int slots = 1 + (before_ ? 1 : 0) + (after_ ? 1 : 0);
    // With a width of 320 and both neighbours, the content is 960 wide and rests at 320; with only
    // a page after, 640 wide, resting at 0. Neighbours are given views only when a swipe starts.
    restingOffset_ = before_ ? width : 0.0;
    scroll_->setContentSize({width * slots, height});
    if (current) {
        current->view()->setFrame({{restingOffset_, 0}, {width, height}});
    }
    scroll_->setContentOffset({restingOffset_, 0});
    arranging_ = false;
}

// MARK: Swipes

void PageViewController::scrollDidMove() {
    // Only finger drags start swipes; moves made by code or a slide do not.
    if (arranging_ || leaving_ || pages_.empty() || !scroll_->isDragging()) {
        return;
    }
    const double dx = scroll_->contentOffset().x - restingOffset_;
    // A positive dx means the content moved right, toward after_; at exactly the resting offset
    // there is no target.
    const auto toward = dx > 0 ? after_ : (dx < 0 ? before_ : nullptr);
    if (pending_ && toward != pending_ && dx != 0) {
        // The finger turned back past the page it started on: that swipe ends, another may begin.
        finishSwipe(false);
    }
    if (!pending_ && toward) {
        startSwipe(toward);
    }
}

void PageViewController::scrollDidRest() {
    if (arranging_ || !pending_) {
        return;
    }
    // The pending page's slot lies one width from the resting offset. With width 320, resting 320
    // and after_ pending at 640, a rest at 500 (140 away) completes, while a bounce back to 320
    // (320 away) cancels.
    const double pendingOffset = pending_ == after_ ? restingOffset_ + pageWidth() : restingOffset_ - pageWidth();
    const bool completed = std::abs(scroll_->contentOffset().x - pendingOffset) < pageWidth() / 2;
    finishSwipe(completed);
}

void PageViewController::startSwipe(const std::shared_ptr<ViewController>& target) {
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    pending_ = target;
    const double width = pageWidth();
    // The target goes into the slot arrangeSlots reserved for it.
    const double x = target == after_ ? restingOffset_ + width : restingOffset_ - width;
    addChild(target);
    target->view()->setFrame({{x, 0}, {width, scroll_->bounds().height()}});
    scroll_->addSubview(target->view());
    if (auto delegate = this->delegate()) {
        delegate->willTransitionTo(*this, {target});
    }
    // The delegate may have ended this swipe already, so appearance begins only if target is still
    // pending.
    if (isOnScreen() && pending_ == target) {
        pages_.front()->beginAppearanceTransition(false, true);
        target->beginAppearanceTransition(true, true);
    }
}

void PageViewController::finishSwipe(bool completed) {
    // self keeps the pager alive through delegate calls, which may drop its last other reference.
    auto self = std::static_pointer_cast<PageViewController>(shared_from_this());
    // Copied before pages_ changes, for the delegate.
    const Pages previous = pages_;
    auto old = pages_.front();
    auto target = std::move(pending_);
    pending_.reset();
    const bool onScreen = isOnScreen();
    if (completed) {
        if (onScreen) {
            old->endAppearanceTransition();
            target->endAppearanceTransition();
        }
        pages_ = {target};
        old->viewIfLoaded()->removeFromSuperview();
        old->removeFromParent();
        target->didMove(self);
    } else {
        // A cancel reverses the appearance begun in startSwipe, so the target ends disappeared and
        // the old page appeared.
        if (onScreen) {
            target->beginAppearanceTransition(false, true);
            old->beginAppearanceTransition(true, true);
            target->endAppearanceTransition();
            old->endAppearanceTransition();
        }
        target->viewIfLoaded()->removeFromSuperview();
        target->removeFromParent();
    }
    if (auto delegate = this->delegate()) {
        delegate->didFinishAnimating(*this, true, previous, completed);
    }
    // Skipped when a callback has left a swipe pending again.
    if (!pending_) {
        arrangeSlots();
        updatePageControl();
    }
}

void PageViewController::updatePageControl() {
    auto source = dataSource();
    const auto count = source ? source->presentationCount(*this) : std::nullopt;
    // No data source, or no count from it, removes the page control.
    if (!count) {
        if (pageControl_) {
            pageControl_->removeFromSuperview();
            pageControl_.reset();
        }
        return;
    }
    if (!pageControl_) {
        pageControl_ = PageControl::create();
        view()->addSubview(pageControl_);
        // A new control gets its frame from viewWillLayoutSubviews.
        view()->setNeedsLayout();
    }
    pageControl_->setNumberOfPages(*count);
    pageControl_->setCurrentPage(source->presentationIndex(*this));
}

} // namespace ui

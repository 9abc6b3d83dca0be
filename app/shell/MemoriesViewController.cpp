/*
 * Runs the memories screen, where dated snapshots are shown as a stack of swipeable cards.
 * `present` picks the snapshots and wraps the screen in a navigation controller. `viewDidLoad`
 * then builds the background, the blur, the bars and the card stack, and starts a repeating timer.
 * Each tick of that timer turns the next snapshot into a card image, records it in
 * `scaledSnapshots_` and feeds one card to the stack. `currentSnapshot` relates the top card to
 * `scaledSnapshots_` by counting active cards. The toolbar actions swipe cards away or bring them
 * back on staggered delays, and `cardsLongAnimationInProgress_` keeps these runs from overlapping.
 */
#include "shell/MemoriesViewController.h"

#include <cmath>
#include <numbers>

#include "dispatch/Queue.h"
#include "dispatch/Timer.h"
#include "foundation/Console.h"
#include "foundation/DateFormatter.h"
#include "foundation/RandomSource.h"
#include "graphics/ImageContext.h"
#include "ui/AlertController.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Device.h"
#include "ui/ImageView.h"
#include "ui/LayoutConstraint.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/PropertyAnimator.h"
#include "ui/Screen.h"
#include "ui/TapGestureRecognizer.h"
#include "ui/Toolbar.h"
#include "ui/ViewAnimation.h"
#include "ui/VisualEffectView.h"

#include "backgrounds/KestSwipeableView.h"
#include "shell/ExportAction.h"
#include "shell/SocialExport.h"

namespace vayuna {

namespace {

// One card is made per tick; the 0.2 s tolerance lets the system fire a tick later than this to
// group wakeups.
constexpr double scalingInterval = 0.01;
constexpr double scalingTolerance = 0.2;
constexpr double demoAlertDelay = 1.0;
constexpr double demoAlertDuration = 3.0;
constexpr double fadeDuration = 0.3;
constexpr double fadeDelay = 0.2;
constexpr double fanDuration = 0.4;
// Total spread of the staggered steps: step i of n waits i·span/n seconds. For n = 3 under
// "Oldest" that is 0, 0.5 and 1.0 s.
constexpr double oldestSpan = 1.5;
constexpr double newestSpan = 0.75;
// The side of the tap catcher in the demo alert, far larger than the alert box it is centred on.
constexpr double catcherSide = 5000;
constexpr double cardCornerRadius = 12;
// Fill for cards whose snapshot has no picture.
const gfx::Color placeholderGrey = gfx::Color::white(0.85, 1);

} // namespace

MemoriesSnapshots& memoriesSnapshotList() {
    // A function-local static, made on first call and kept for the life of the process.
    static MemoriesSnapshots list;
    return list;
}

// MARK: Presenting

std::shared_ptr<MemoriesViewController> MemoriesViewController::present(
    const std::shared_ptr<ui::ViewController>& presenter, std::optional<gfx::Image> background,
    const MemoriesSnapshots& demoSnapshots) {
    const MemoriesSnapshots& recorded = memoriesSnapshotList();
    MemoriesSnapshots shown = recorded;
    // Demo snapshots follow the recorded ones only while two or fewer are recorded. For example, 2
    // recorded and 4 demos gives 6 cards, while 3 recorded gives just those 3.
    if (recorded.size() <= 2) {
        shown.insert(shown.end(), demoSnapshots.begin(), demoSnapshots.end());
    }
    auto screen = create(std::move(shown), std::move(background));
    auto navigation = ui::NavigationController::create(screen);
    // The bar starts hidden; `viewDidAppear` shows it with animation.
    navigation->setNavigationBarHidden(true, ui::Animated::no);
    // `viewDidLoad` reads this to decide on the demo alert, so it is set before presenting. For
    // sizes, `< 3` is the same test as the `<= 2` above.
    screen->demo_ = recorded.size() < 3;
    presenter->present(navigation, false);
    return screen;
}

std::shared_ptr<MemoriesViewController> MemoriesViewController::create(MemoriesSnapshots snapshots,
                                                                      std::optional<gfx::Image> background) {
    // The constructor is private, so `make_shared` cannot reach it. The screen must be owned by a
    // `shared_ptr` because its methods call `shared_from_this`.
    return std::shared_ptr<MemoriesViewController>(new MemoriesViewController(std::move(snapshots), std::move(background)));
}

MemoriesViewController::MemoriesViewController(MemoriesSnapshots snapshots, std::optional<gfx::Image> background)
    : snapshots_(std::move(snapshots)), background_(std::move(background)) {}

// Invalidates the repeating timer so it cannot fire for a destroyed screen.
MemoriesViewController::~MemoriesViewController() { stopScaling(); }

template <class Step>
void MemoriesViewController::afterDelay(double seconds, Step step) {
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    // The step runs on the main queue only if the screen still exists, and it gets a reference
    // that is valid only for that call.
    dispatch::main().asyncAfter(seconds, [weak, step] {
        if (const auto self = weak.lock()) {
            step(*self);
        }
    });
}

// MARK: Loading

void MemoriesViewController::viewDidLoad() {
    view()->setBackgroundColor(gfx::Color::white());
    setupBackground();
    setupNavigation();
    setupCardStack();
    // Fades the stack and blur in from their starting alpha of 0.
    setCardsVisible(true);
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    // After each swipe a different card is on top, so the title's date is recomputed.
    swipeableView_->didSwipe = [weak](const auto&, Direction, gfx::Vector) {
        if (const auto self = weak.lock()) {
            self->refreshTitle();
        }
    };
    if (demo_) {
        afterDelay(demoAlertDelay, [](MemoriesViewController& self) { self.showDemoAlert(); });
    }
}

void MemoriesViewController::setupBackground() {
    const gfx::Rect frame = view()->frame();
    // With no background the view shows an empty image.
    backgroundView_ = ui::ImageView::create(background_.value_or(gfx::Image()));
    backgroundView_->setFrame(frame);
    view()->addSubview(backgroundView_);
    blurView_ = ui::VisualEffectView::create(gfx::BlurStyle::light, frame);
    // The blur starts transparent and is faded in and out together with the cards.
    blurView_->setAlpha(0);
    view()->addSubview(blurView_);
}

void MemoriesViewController::setupNavigation() {
    const auto navigation = navigationController();
    // The bars below belong to the navigation controller, which `present` always supplies.
    if (!navigation || !navigation->toolbar()) {
        foundation::fatalError("The memories screen sets up its bars without a navigation controller's toolbar.");
    }
    navigation->navigationBar()->setBarStyle(ui::BarStyle::black);
    navigation->toolbar()->setBarStyle(ui::BarStyle::black);
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    // Turns a member-function pointer into a bar-button handler that holds the screen weakly and
    // does nothing once it is gone.
    const auto action = [weak](void (MemoriesViewController::*method)()) {
        return [weak, method](ui::BarButtonItem&) {
            if (const auto self = weak.lock()) {
                ((*self).*method)();
            }
        };
    };
    auto done = ui::BarButtonItem::create("Done", ui::BarButtonItemStyle::done, action(&MemoriesViewController::dismissSelf));
    done->setTintColor(gfx::Color::white());
    navigationItem()->setLeftBarButtonItem(done);

    auto exportButton = ui::Button::create(ui::ButtonType::custom);
    exportButton->setFrame({{0, 0}, {20, 20}});
    exportButton->setImage(buttonIcon("square.and.arrow.up"));
    exportButton->setTintColor(gfx::Color::white());
    exportButton->addAction(ui::ControlEvent::touchUpInside, [weak](ui::Control& sender) {
        if (const auto self = weak.lock()) {
            self->exportButtonPressed(sender);
        }
    });
    auto exportItem = ui::BarButtonItem::create(exportButton);
    // These constraints give the button a 25×25 size, overriding the 20×20 frame set above.
    exportButton->widthAnchor().constraint(25)->setActive(true);
    exportButton->heightAnchor().constraint(25)->setActive(true);
    navigationItem()->setRightBarButtonItem(exportItem);

    std::vector<std::shared_ptr<ui::BarButtonItem>> items;
    const std::pair<const char*, void (MemoriesViewController::*)()> buttons[] = {
        {"Oldest", &MemoriesViewController::oldest},
        {"Rewind", &MemoriesViewController::rewind},
        {"Newest", &MemoriesViewController::newest},
    };
    for (const auto& [title, method] : buttons) {
        // A flexible space goes between items but not before the first, giving Oldest, space,
        // Rewind, space, Newest.
        if (!items.empty()) {
            items.push_back(ui::BarButtonItem::create(ui::BarButtonSystemItem::flexibleSpace));
        }
        auto item = ui::BarButtonItem::create(title, ui::BarButtonItemStyle::plain, action(method));
        item->setTintColor(gfx::Color::white());
        items.push_back(item);
    }
    setToolbarItems(items);
}

void MemoriesViewController::setupCardStack() {
    gfx::Rect frame = view()->frame();
    // Shifts the stack down by 3% of the view's height.
    frame.origin.y += 0.03 * frame.height();
    auto stack = KestSwipeableView::create(frame);
    // Both limits equal the snapshot count, so every card can be active at once and every swiped
    // card can be brought back.
    stack->numberOfActiveView = snapshots_.size();
    stack->numberOfHistoryItem = snapshots_.size();
    // Fans the cards. The tilt is sin(index·0.5) degrees, so index 0 gets no tilt, and index 1
    // gets about 0.48° with a 4.8 pt right and 5 pt upward shift. The rotation is composed between
    // a translation by 0.3·h and its reverse.
    stack->animateView = [](const std::shared_ptr<ui::View>& card, std::size_t index, const KestSwipeableView::Cards&,
                            KestSwipeableView& s) {
        const double h = s.bounds().height();
        const double tilt = std::sin(static_cast<double>(index) * 0.5);
        const gfx::Point center = s.stackCenter();
        const double depth = static_cast<double>(index);
        const std::weak_ptr<ui::View> weak = card;
        ui::animate(fanDuration, 0, ui::AnimationOptions::allowUserInteraction, [weak, h, tilt, center, depth] {
            if (const auto view = weak.lock()) {
                view->setCenter(center);
                view->setTransform(gfx::AffineTransform::translation(0, 0.3 * h)
                                       .rotated(tilt * std::numbers::pi / 180)
                                       .translatedBy(0, -0.3 * h)
                                       .translatedBy(10 * tilt, -5 * depth));
            }
        });
    };
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    stack->shouldSwipeView = [weak](const std::shared_ptr<ui::View>&, const Movement& movement, KestSwipeableView& s) {
        const auto self = weak.lock();
        // A swipe is refused once the screen is gone.
        return self && self->shouldSwipe(movement, s);
    };
    // The stack is filled while still invisible; `setCardsVisible` fades it in.
    stack->setAlpha(0);
    stack->fillStack();
    view()->addSubview(stack);
    swipeableView_ = stack;
    // Started only after `swipeableView_` is set, since each tick hands a card to it.
    startScalingTimer();
}

bool MemoriesViewController::shouldSwipe(const Movement& movement, KestSwipeableView& stack) const {
    // Before the stack's default rule is applied, every direction is allowed again on each check.
    stack.allowedDirection = Direction::All;
    // The last card never leaves; otherwise the stack's own rule, now in every direction.
    return stack.activeCards().size() >= 2 && KestSwipeableView::defaultShouldSwipeView(nullptr, movement, stack);
}

// MARK: Cards

void MemoriesViewController::startScalingTimer() {
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    scalingTimer_ = dispatch::Timer::scheduledTimer(scalingInterval, true, [weak](dispatch::Timer& timer) {
        if (const auto self = weak.lock()) {
            self->scaleNextSnapshot();
        } else {
            // The timer stops itself once the screen has been destroyed.
            timer.invalidate();
        }
    });
    scalingTimer_->setTolerance(scalingTolerance);
}

void MemoriesViewController::stopScaling() {
    if (scalingTimer_) {
        scalingTimer_->invalidate();
        scalingTimer_.reset();
    }
}

void MemoriesViewController::scaleNextSnapshot() {
    // Stops when there is nothing to scale or every snapshot already has a card.
    if (snapshots_.empty() || scaledSnapshots_.size() >= snapshots_.size()) {
        stopScaling();
        return;
    }
    // The next snapshot is the one at index "cards made so far", so `scaledSnapshots_[i]` always
    // comes from `snapshots_[i]`.
    const auto& snapshot = snapshots_[scaledSnapshots_.size()];
    auto picture = scaledCardImage(snapshot->image);
    if (!picture) {
        // No card is made while the view has no size or drawing fails, and the next tick retries
        // the same snapshot.
        return;
    }
    scaledSnapshots_.push_back(MemoriesSnapshot::create(*picture, snapshot->date()));
    auto card = ui::ImageView::create(*picture);
    card->setCornerRadius(cardCornerRadius);
    card->setClipsToBounds(true);
    card->setContentMode(gfx::ContentMode::scaleAspectFit);
    // Each card enters the stack once; later top-ups find no more.
    swipeableView_->setNextView([card = std::shared_ptr<ui::View>(card)]() mutable { return std::exchange(card, nullptr); });
}

std::optional<gfx::Image> MemoriesViewController::scaledCardImage(const std::optional<gfx::Image>& picture) const {
    const auto root = viewIfLoaded();
    // An unloaded view counts as size zero, which yields no picture.
    const gfx::Size viewSize = root ? root->bounds().size : gfx::Size{};
    if (viewSize.width <= 0 || viewSize.height <= 0) {
        return std::nullopt;
    }
    // A snapshot without a picture gets a plain card, sized as for a square picture.
    const bool drawable = picture && !picture->isEmpty();
    const gfx::Size pictureSize = drawable ? picture->size() : gfx::Size{1, 1};
    // `a` is the picture's height over width and `r` the view's. The card's base width `c` is
    // random within 10 pt above the view width less 15% (20% on iPad) of the screen's longer side.
    // Example on a 390×844 phone: low = 390 − 126.6 = 263.4, and r ≈ 2.16.
    const double a = pictureSize.height / pictureSize.width;
    const double r = viewSize.height / viewSize.width;
    const gfx::Rect screen = ui::Screen::main().bounds();
    const double longer = std::max(screen.width(), screen.height());
    const double f = ui::Device::current().isPad() ? 0.2 : 0.15;
    const double low = viewSize.width - longer * f;
    const double c = foundation::RandomSource::shared().uniform(low, low + 10);
    // Same orientation gives c × c·r, for example 263.4 × 570. Otherwise it gives c·r·0.75 ×
    // c·0.75, for example 427 × 198. A square or missing picture (a = 1) takes the second branch.
    const bool sameOrientation = (a > 1 && r > 1) || (a < 1 && r < 1);
    const gfx::Size card = sameOrientation ? gfx::Size{c, c * r} : gfx::Size{c * r * 0.75, c * 0.75};
    gfx::ImageContext context(card, {.scale = 0, .opaque = true});
    if (drawable) {
        // The picture is stretched to the card's rectangle.
        context.canvas().drawImage(*picture, {{0, 0}, card});
    } else {
        context.canvas().fillRect({{0, 0}, card}, placeholderGrey);
    }
    auto image = context.image();
    // An empty result is treated like an unready view, so the snapshot is retried.
    if (image.isEmpty()) {
        return std::nullopt;
    }
    return image;
}

std::size_t MemoriesViewController::activeCount() const {
    // Before the stack exists, every snapshot counts as active.
    return swipeableView_ ? swipeableView_->activeCards().size() : snapshots_.size();
}

std::shared_ptr<MemoriesSnapshot> MemoriesViewController::currentSnapshot() const {
    const auto scaled = static_cast<std::ptrdiff_t>(scaledSnapshots_.size());
    // Counts from the front of `scaledSnapshots_` by the cards already gone. For example, 5 made
    // and 5 active gives k = 0, and after two swipes 3 are active, giving k = 2. A negative k,
    // when more are active than made, gives a fresh snapshot dated now.
    const std::ptrdiff_t k = scaled - static_cast<std::ptrdiff_t>(activeCount());
    if (k >= 0 && k < scaled) {
        return scaledSnapshots_[static_cast<std::size_t>(k)];
    }
    return MemoriesSnapshot::create(gfx::Image(), foundation::Date::now());
}

void MemoriesViewController::refreshTitle() {
    const auto formatter = foundation::DateFormatter::withFormat("MMM dd, yyyy h:mm a");
    setTitle(formatter->string(currentSnapshot()->date()));
}

void MemoriesViewController::setCardsVisible(bool visible, std::function<void()> completion) {
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    const double alpha = visible ? 1 : 0;
    // Stack and blur always share one alpha, so they fade together.
    auto animator = ui::PropertyAnimator::create(fadeDuration, ui::TimingCurve::linear(), [weak, alpha] {
        if (const auto self = weak.lock()) {
            self->swipeableView_->setAlpha(alpha);
            self->blurView_->setAlpha(alpha);
        }
    });
    if (completion) {
        // The completion runs whatever position the animation ends at.
        animator->addCompletion([completion = std::move(completion)](ui::AnimatingPosition) { completion(); });
    }
    // The fade starts 0.2 s after the call and lasts 0.3 s.
    animator->startAnimation(fadeDelay);
}

// MARK: Life cycle

void MemoriesViewController::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (const auto navigation = navigationController()) {
        // Shows the bars that `present` hid, animated.
        navigation->setNavigationBarHidden(false, ui::Animated::yes);
        navigation->setToolbarHidden(false, ui::Animated::yes);
    }
    refreshTitle();
}

void MemoriesViewController::viewWillTransition(gfx::Size size) {
    ui::ViewController::viewWillTransition(size);
    // Any change of view size closes the screen at once, without animation.
    dismiss(false);
}

// MARK: Actions

void MemoriesViewController::dismissSelf() {
    if (const auto navigation = navigationController()) {
        // Hides the bars first, then fades the cards out, and dismisses only when the fade
        // completes.
        navigation->setNavigationBarHidden(true, ui::Animated::yes);
        navigation->setToolbarHidden(true, ui::Animated::yes);
    }
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    setCardsVisible(false, [weak] {
        if (const auto self = weak.lock()) {
            self->dismiss(false);
        }
    });
}

void MemoriesViewController::oldest() {
    // Ignored while an "Oldest" or "Newest" run is still going.
    if (cardsLongAnimationInProgress_) {
        return;
    }
    const std::size_t n = activeCount();
    if (n == 0) {
        return;
    }
    cardsLongAnimationInProgress_ = true;
    // Schedules one swipe per active card, each to a random side. Steps only swipe while two or
    // more cards remain, so the last card stays. The flag clears on the last step, or on the first
    // step that finds fewer than two cards.
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        afterDelay(static_cast<double>(i) * (oldestSpan / static_cast<double>(n)), [last](MemoriesViewController& self) {
            if (self.activeCount() >= 2) {
                const bool left = foundation::RandomSource::shared().nextBool();
                self.swipeableView_->swipeTopCard(left ? Direction::Left : Direction::Right);
                if (last) {
                    self.cardsLongAnimationInProgress_ = false;
                }
            } else {
                self.cardsLongAnimationInProgress_ = false;
            }
        });
    }
}

void MemoriesViewController::newest() {
    if (cardsLongAnimationInProgress_) {
        return;
    }
    // Counts every snapshot rather than the active cards, and brings back one card per step over
    // 0.75 s in all.
    const std::size_t n = snapshots_.size();
    if (n == 0) {
        return;
    }
    cardsLongAnimationInProgress_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        const bool last = i + 1 == n;
        afterDelay(static_cast<double>(i) * (newestSpan / static_cast<double>(n)), [last](MemoriesViewController& self) {
            self.swipeableView_->bringBackLastCard();
            self.refreshTitle();
            if (last) {
                // The flag is cleared on the last step even if some steps found no card to bring
                // back.
                self.cardsLongAnimationInProgress_ = false;
            }
        });
    }
}

void MemoriesViewController::rewind() {
    // Brings back one card, and is not blocked by a running "Oldest" or "Newest".
    swipeableView_->bringBackLastCard();
    refreshTitle();
}

void MemoriesViewController::showDemoAlert() {
    auto alert = ui::AlertController::create("Memories", "Every day you launch Vayuna, a new entry is added to this screen",
                                             ui::AlertControllerStyle::alert);
    ui::ViewController::present(alert, true);
    const auto box = alert->view();
    // Centred on the alert's box and much larger than it, so a tap on the box lands on the
    // catcher.
    auto catcher = ui::View::create({{0, 0}, {catcherSide, catcherSide}});
    catcher->setCenter({box->bounds().midX(), box->bounds().midY()});
    catcher->setUserInteractionEnabled(true);
    const std::weak_ptr<MemoriesViewController> weak =
        std::static_pointer_cast<MemoriesViewController>(shared_from_this());
    auto tap = ui::TapGestureRecognizer::create();
    tap->addAction([weak](ui::GestureRecognizer&) {
        if (const auto self = weak.lock()) {
            self->dismissAlert();
        }
    });
    catcher->addGestureRecognizer(tap);
    box->addSubview(catcher);
    // Kept so `dismissAlert` can close this alert on a tap.
    demoAlert_ = alert;
    const std::weak_ptr<ui::AlertController> weakAlert = alert;
    // The 3 s auto-close holds the alert weakly and acts only if it is still presented.
    dispatch::main().asyncAfter(demoAlertDuration, [weakAlert] {
        const auto shown = weakAlert.lock();
        if (shown && shown->presentingViewController()) {
            shown->dismiss(true);
        }
    });
}

void MemoriesViewController::dismissAlert() {
    // Clearing `demoAlert_` first means a second call finds nothing to close.
    if (const auto alert = std::exchange(demoAlert_, nullptr); alert && alert->presentingViewController()) {
        alert->dismiss(true);
    }
}

void MemoriesViewController::exportButtonPressed(ui::Control& sender) {
    const auto parent = sender.superview();
    if (!parent) {
        return;
    }
    const gfx::Rect frame = parent->frame();
    // The source rectangle is the button's parent frame grown by 20 pt on each side.
    auto source = ui::View::create({{frame.minX() - 20, frame.minY() - 20}, {frame.width() + 40, frame.height() + 40}});
    // Only a place to point at: it must not take the bar's taps.
    source->setUserInteractionEnabled(false);
    parent->addSubview(source);
    source->setCenter(parent->center());
    const auto self = std::static_pointer_cast<ui::ViewController>(shared_from_this());
    // Exports the picture of the snapshot under the top card. The export object is stored through
    // `setSocialExport` before its menu is shown.
    auto exported = SocialExport::create(self, source, currentSnapshot()->image, true);
    setSocialExport(exported);
    exported->showMenu();
}

} // namespace vayuna

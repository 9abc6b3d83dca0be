#pragma once

#include <memory>
#include <vector>

namespace ui {

class PageViewController;
class ViewController;

/// Hears of a page controller's swipes. Held weakly; every method has an empty default and may destroy
/// the page controller.
class PageViewControllerDelegate {
public:
    virtual ~PageViewControllerDelegate() = default;

    /// A swipe started moving towards `pending` (the page that will show if it completes).
    virtual void willTransitionTo(PageViewController& /*pager*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
    /// A swipe came to rest: `completed` says whether `previous` was replaced or is showing again.
    virtual void didFinishAnimating(PageViewController& /*pager*/, bool /*finished*/,
                                    const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                    bool /*completed*/) {}

protected:
    PageViewControllerDelegate() = default;
};

} // namespace ui

#pragma once

#include <memory>
#include <optional>

namespace ui {

class PageViewController;
class ViewController;

/// Supplies a page controller's neighbouring pages. Held weakly by the page controller; without one the
/// pages cannot be swiped. Asked whenever the shown page changes and when a swipe starts.
class PageViewControllerDataSource {
public:
    virtual ~PageViewControllerDataSource() = default;

    /// The page before `page`, or none at the first page (no wrap-around unless the source wraps).
    virtual std::shared_ptr<ViewController> viewControllerBefore(PageViewController& pager, ViewController& page) = 0;
    /// The page after `page`, or none at the last page.
    virtual std::shared_ptr<ViewController> viewControllerAfter(PageViewController& pager, ViewController& page) = 0;
    /// How many dots the page control shows; none (the default) shows no page control.
    virtual std::optional<int> presentationCount(PageViewController& /*pager*/) { return std::nullopt; }
    /// Which dot is current, asked after each change of the shown page.
    virtual int presentationIndex(PageViewController& /*pager*/) { return 0; }

protected:
    PageViewControllerDataSource() = default;
};

} // namespace ui

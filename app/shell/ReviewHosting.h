#pragma once

namespace vayuna {

/// A controller that may ask for a store review: the rule runs `after` seconds later on the main
/// queue, holding the host weakly. Only view controllers adopt it.
class ReviewHosting {
public:
    void requestReviewIfAppropriate(double after);

protected:
    ReviewHosting() = default;
    virtual ~ReviewHosting() = default;
};

} // namespace vayuna

#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "foundation/Result.h"
#include "services/maps/Gazetteer.h"
#include "services/maps/MapItem.h"

namespace maps {

/// Finds the place a text names in the gazetteer: "Paris, Île-de-France, France", "Paris, France" and
/// "Paris, TX, United States" each resolve to their own place (`Gazetteer::resolve`). The answer comes
/// once, on the main queue, as a response with its map items or as an error: an empty text is the
/// gazetteer's `emptyQuery`, a text naming no place its `notFound`, a missing or damaged index its own
/// error. A started search keeps itself alive until it has answered or is cancelled. Main thread only.
///
///     auto search = maps::LocalSearch::create({.naturalLanguageQuery = "Zürich, Zurich, Switzerland"});
///     search->start([](std::optional<maps::LocalSearch::Response> response, foundation::ErrorPtr error) {
///         if (response) use(response->mapItems.front().placemark.coordinate);
///     });
class LocalSearch : public std::enable_shared_from_this<LocalSearch> {
public:
    using IndexSource = std::function<foundation::Result<std::shared_ptr<const Gazetteer>>()>;

    struct Request {
        std::string naturalLanguageQuery;
    };
    struct Response {
        /// The places found, best first: the one place the text names.
        std::vector<MapItem> mapItems;
    };
    using Completion = std::function<void(std::optional<Response> response, foundation::ErrorPtr error)>;

    static std::shared_ptr<LocalSearch> create(Request request, IndexSource source = &Gazetteer::shared);
    LocalSearch(const LocalSearch&) = delete;
    LocalSearch& operator=(const LocalSearch&) = delete;

    /// Starts the search; `completion` runs once on the main queue unless the search is cancelled. A
    /// search starts once: later calls do nothing.
    void start(Completion completion);
    /// Drops the answer: the completion never runs.
    void cancel();
    /// True from `start` until the answer is delivered or dropped.
    bool isSearching() const { return searching_; }

private:
    struct Passkey {
        explicit Passkey() = default;
    };

public:
    LocalSearch(Passkey, Request request, IndexSource source);

private:
    foundation::Result<Response> lookUp() const;

    Request request_;
    IndexSource source_;
    bool started_ = false;
    bool searching_ = false;
};

} // namespace maps

/*
 * Runs a one-shot gazetteer lookup. `start` marks the search begun and posts the work to the main
 * queue, holding a strong reference until it runs. A `cancel` before then clears `searching_`, and
 * the completion is skipped. `lookUp` loads the index and resolves the query into one map item.
 */
#include "services/maps/LocalSearch.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"

namespace maps {

std::shared_ptr<LocalSearch> LocalSearch::create(Request request, IndexSource source) {
    return std::make_shared<LocalSearch>(Passkey(), std::move(request), std::move(source));
}

LocalSearch::LocalSearch(Passkey, Request request, IndexSource source)
    : request_(std::move(request)), source_(std::move(source)) {}

void LocalSearch::start(Completion completion) {
    if (!dispatch::isMainThread()) {
        foundation::fatalError("A local search is started on the main thread.");
    }
    if (started_) {
        return;
    }
    started_ = true;
    searching_ = true;
    // Posting instead of looking up inline means the completion never runs before `start` returns.
    dispatch::main().async([self = shared_from_this(), completion = std::move(completion)] {
        if (!self->searching_) {
            return;
        }
        self->searching_ = false;
        auto found = self->lookUp();
        if (found) {
            completion(std::move(*found), nullptr);
        } else {
            completion(std::nullopt, found.error());
        }
    });
}

void LocalSearch::cancel() {
    searching_ = false;
}

foundation::Result<LocalSearch::Response> LocalSearch::lookUp() const {
    auto gazetteer = source_();
    if (!gazetteer) {
        return gazetteer.error();
    }
    auto place = (*gazetteer)->resolve(request_.naturalLanguageQuery);
    if (!place) {
        return place.error();
    }
    // The name is copied before `place` is moved into the item.
    auto name = place->name;
    return Response{{MapItem{std::move(name), std::move(*place)}}};
}

} // namespace maps

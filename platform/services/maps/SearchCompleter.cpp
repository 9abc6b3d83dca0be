/*
 * Each changed fragment becomes a Query held in `pending_` and runs in two main-queue steps: the
 * first takes the next scripted entry, and the second waits that entry's delay and calls
 * `deliver`. Both steps first check that the completer still exists and that their query is still
 * `pending_`, so a replaced or cancelled query just stops. The script is one queue shared by every
 * completer in the process.
 */
#include "services/maps/SearchCompleter.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"

namespace maps {

struct SearchCompleter::Query {
    std::string fragment;
    ScriptedQuery script;
};

namespace {

foundation::ErrorPtr searchError(SearchCompleter::ErrorCode code) {
    const bool late = code == SearchCompleter::ErrorCode::timedOut;
    return foundation::SimpleError::make(SearchCompleter::errorDomain, static_cast<int>(code),
                                         late ? "The search took too long." : "The search could not be completed.");
}

void requireMainThread() {
    if (!dispatch::isMainThread()) {
        foundation::fatalError("The search completer is used on the main thread.");
    }
}

} // namespace

// A null error gives false, and so does a timeout code from another domain, such as the index's.
bool SearchCompleter::isTimeOut(const foundation::ErrorPtr& error) {
    return error && error->domain() == errorDomain && error->code() == static_cast<int>(ErrorCode::timedOut);
}

std::deque<SearchCompleter::ScriptedQuery>& SearchCompleter::script() {
    static std::deque<ScriptedQuery> queries;
    return queries;
}

void SearchCompleter::scriptQueries(std::vector<ScriptedQuery> queries) {
    requireMainThread();
    script().assign(queries.begin(), queries.end());
}

void SearchCompleter::clearScript() {
    requireMainThread();
    script().clear();
}

std::shared_ptr<SearchCompleter> SearchCompleter::create(IndexSource source) {
    return std::make_shared<SearchCompleter>(Passkey(), std::move(source));
}

SearchCompleter::SearchCompleter(Passkey, IndexSource source) : source_(std::move(source)) {}

SearchCompleter::~SearchCompleter() = default;

void SearchCompleter::setQueryFragment(std::string fragment) {
    requireMainThread();
    // With the same fragment, the query in flight (if any) keeps running and nothing new starts.
    if (fragment == fragment_) {
        return;
    }
    fragment_ = std::move(fragment);
    auto query = std::make_shared<Query>();
    query->fragment = fragment_;
    // The query in flight is the only one that may still answer: an older one finds itself replaced.
    pending_ = query;
    // Fragments set within one turn of the main queue start one query, for the last of them.
    const std::weak_ptr<SearchCompleter> weak = weak_from_this();
    dispatch::main().async([weak, query] {
        const auto self = weak.lock();
        if (!self || self->pending_ != query) {
            return;
        }
        // The entry is taken only here, when the query starts, so a fragment replaced in the same
        // turn uses none. With the script empty, the default entry asks the index after no delay.
        if (!script().empty()) {
            query->script = std::move(script().front());
            script().pop_front();
        }
        // This is checked again when it fires, because during the delay a newer fragment or
        // `cancel` may have replaced the query.
        dispatch::main().asyncAfter(query->script.delay, [weak, query] {
            if (const auto later = weak.lock(); later && later->pending_ == query) {
                later->deliver(*query);
            }
        });
    });
}

void SearchCompleter::cancel() {
    pending_.reset();
}

void SearchCompleter::deliver(const Query& query) {
    // It is cleared before the delegate runs, so `isSearching()` is false in its callbacks and a
    // fragment the delegate sets starts a fresh pending query.
    pending_.reset();
    foundation::ErrorPtr error;
    // A failure or timeout leaves `results_` as they were.
    switch (query.script.outcome) {
    case ScriptedQuery::Outcome::failure: error = searchError(ErrorCode::failed); break;
    case ScriptedQuery::Outcome::timeOut: error = searchError(ErrorCode::timedOut); break;
    case ScriptedQuery::Outcome::answer:
        // Scripted completions, even an empty list, win over the index.
        if (query.script.completions) {
            results_ = *query.script.completions;
        } else if (auto found = lookUp(query.fragment)) {
            results_ = std::move(*found);
        } else {
            error = found.error();
        }
        break;
    }
    // Held for the call: the delegate may release the completer.
    const auto self = shared_from_this();
    if (const auto listener = delegate()) {
        if (error) {
            listener->completerDidFail(*this, error);
        } else {
            listener->completerDidUpdateResults(*this);
        }
    }
}

foundation::Result<std::vector<SearchCompletion>> SearchCompleter::lookUp(const std::string& fragment) const {
    // Without the `query` flag, the answer is an empty list and the index is never asked.
    if (!(resultTypes_ & query)) {
        return std::vector<SearchCompletion>{};
    }
    auto gazetteer = source_();
    if (!gazetteer) {
        return gazetteer.error();
    }
    std::vector<SearchCompletion> completions;
    for (auto& place : (*gazetteer)->placesWithPrefix(fragment, resultLimit)) {
        completions.push_back({std::move(place.title), {}});
    }
    return completions;
}

} // namespace maps

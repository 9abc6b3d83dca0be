#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Error.h"
#include "foundation/Result.h"
#include "services/maps/Gazetteer.h"
#include "services/maps/SearchCompleterDelegate.h"
#include "services/maps/SearchCompletion.h"

namespace maps {

/// Completes a typed fragment into place texts from the gazetteer: set `queryFragment` and the
/// delegate hears, on the main queue, that `results()` changed (or that the query failed).
///
/// A changed fragment starts a query; setting the same one again does nothing, and fragments set within
/// one turn of the main queue start one query, for the last. Each query answers once, and a newer
/// fragment drops the answer (results or error) of every older one, so a delegate never sees a
/// superseded fragment's names. Names match on their start and on
/// alternate names, folded for case and accents ("zur", "Zür" and "Zurich" all find Zürich), most
/// populous first. The lookup itself is a synchronous indexed read of a few microseconds; the answer is
/// delivered asynchronously because that is the contract, not because anything waits. Tests (and
/// scripted runs) can make the next queries late, failed or timed out (`scriptQueries`). Main thread only.
///
///     completer->setDelegate(handler);
///     completer->setResultTypes(maps::SearchCompleter::query);
///     completer->setQueryFragment("Zür");   // later: handler.completerDidUpdateResults(*completer)
class SearchCompleter : public std::enable_shared_from_this<SearchCompleter> {
public:
    using IndexSource = std::function<foundation::Result<std::shared_ptr<const Gazetteer>>()>;

    /// The kinds of completion asked for, as a set of flags. The gazetteer holds towns and cities only:
    /// they complete as queries; it has no street addresses or points of interest to offer.
    enum ResultType : std::uint8_t { address = 1 << 0, pointOfInterest = 1 << 1, query = 1 << 2 };

    enum class ErrorCode { failed = 1, timedOut };
    static constexpr const char* errorDomain = "maps.search";
    /// Whether `error` is a query that took too long (worth asking again), as against one that failed.
    static bool isTimeOut(const foundation::ErrorPtr& error);

    /// How many completions a query gives at most.
    static constexpr std::size_t resultLimit = 10;

    /// What one scripted query does instead of answering at once.
    struct ScriptedQuery {
        enum class Outcome { answer, failure, timeOut };
        /// Seconds on the process clock before the query answers (or fails).
        double delay = 0;
        Outcome outcome = Outcome::answer;
        /// For an answer: these completions instead of the index's.
        std::optional<std::vector<SearchCompletion>> completions = std::nullopt;
    };
    /// The next queries of every completer, one entry each, in order, taken as each query starts (a
    /// fragment replaced within the same turn starts none); afterwards they answer at once.
    static void scriptQueries(std::vector<ScriptedQuery> queries);
    /// Forgets the queries scripted and not yet started.
    static void clearScript();

    static std::shared_ptr<SearchCompleter> create(IndexSource source = &Gazetteer::shared);
    ~SearchCompleter();
    SearchCompleter(const SearchCompleter&) = delete;
    SearchCompleter& operator=(const SearchCompleter&) = delete;

    std::shared_ptr<SearchCompleterDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SearchCompleterDelegate> delegate) { delegate_ = std::move(delegate); }
    /// All three kinds by default.
    std::uint8_t resultTypes() const { return resultTypes_; }
    void setResultTypes(std::uint8_t types) { resultTypes_ = types; }

    const std::string& queryFragment() const { return fragment_; }
    void setQueryFragment(std::string fragment);
    /// The answer to the latest fragment that has answered, in rank order.
    const std::vector<SearchCompletion>& results() const { return results_; }
    /// True from a change of fragment until its answer (or error) is delivered.
    bool isSearching() const { return pending_ != nullptr; }
    /// Drops the pending query; its answer never comes.
    void cancel();

private:
    struct Passkey {
        explicit Passkey() = default;
    };
    struct Query;

public:
    SearchCompleter(Passkey, IndexSource source);

private:
    static std::deque<ScriptedQuery>& script();
    void deliver(const Query& query);
    foundation::Result<std::vector<SearchCompletion>> lookUp(const std::string& fragment) const;

    IndexSource source_;
    std::weak_ptr<SearchCompleterDelegate> delegate_;
    std::uint8_t resultTypes_ = address | pointOfInterest | query;
    std::string fragment_;
    std::vector<SearchCompletion> results_;
    std::shared_ptr<Query> pending_;
};

} // namespace maps

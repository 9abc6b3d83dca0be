/*
 * Shows the weather service's credit. body adds the mark and the legal-page link only once the
 * attribution state holds a value, and attaches a task that calls load. load asks the shared
 * weather service on the global queue, then sets the state on the main queue unless the token was
 * cancelled, and that rebuilds body with the credit. mark draws the dark mark through an
 * AsyncImage.
 */
#include "views/WeatherKitAttribution.h"

#include "declarative/AsyncImage.h"
#include "declarative/Button.h"
#include "declarative/List.h"
#include "declarative/Picker.h"
#include "declarative/ProgressView.h"

#include "dispatch/Queue.h"
#include "foundation/Console.h"
#include "services/weather/WeatherService.h"

namespace vayuna {

using namespace declarative;

AnyView WeatherKitAttribution::body() const {
    Children column{Spacer()};
    if (const auto& credit = *attribution) {
        column.push_back(mark(*credit));
        // The URL and the open action are copied into locals, so the button's closure captures
        // values and not this view.
        const std::string legalPage = credit->legalPageURL;
        const auto open = openURL;
        column.push_back(Button([open, legalPage] { (void)open(legalPage); },
                                Text("Other data sources").font(Font::caption()))
                             .foregroundColor(gfx::Color::white()));
    }
    // The task captures a copy of the view rather than this, and load receives that copy.
    const WeatherKitAttribution view = *this;
    return HStack(VerticalAlignment::center, std::nullopt,
                  {
                      VStack(HorizontalAlignment::center, std::nullopt, std::move(column)),
                      Spacer(0),
                  })
        .task([view](CancellationToken token) { view.load(std::move(token)); });
}

AnyView WeatherKitAttribution::mark(const weather::WeatherAttribution& credit) const {
    // While the mark loads a spinner stands in its place; when it cannot be loaded, nothing does, so that
    // no spinner turns for ever.
    return AsyncImage(credit.combinedMarkDarkURL, [](AsyncImagePhase phase) -> AnyView {
        switch (phase.kind()) {
        case AsyncImagePhase::Kind::success:
            return phase.image()->resizable().aspectRatio(std::nullopt, ContentMode::fit).frame(std::nullopt, 20);
        case AsyncImagePhase::Kind::failure:
            return EmptyView();
        case AsyncImagePhase::Kind::empty:
            break;
        }
        return ProgressView();
    });
}

void WeatherKitAttribution::load(CancellationToken token) const {
    const WeatherKitAttribution view = *this;
    // The service blocks, so it is asked on the pool; the answer comes back to the main queue.
    dispatch::global().async([view, token] {
        auto answer = weather::WeatherService::shared()->attribution();
        dispatch::main().async([view, token, answer = std::move(answer)] {
            if (!answer) {
                foundation::print("Unable to get attribution: " + answer.error()->localizedDescription());
                return;
            }
            // An answer that arrives after the token is cancelled is dropped without touching the
            // state. A failure, however, is printed whether or not the token was cancelled.
            if (!token.isCancelled()) {
                view.attribution.set(*answer);
            }
        });
    });
}

} // namespace vayuna

/*
 * Supplies the library's app-group identifier from the build setting and two defaults suites that
 * live for the whole process. Each suite is opened once, inside a function-local static, and every
 * later call hands back the same object.
 */
#include "AppGroupSuite.h"

#include <memory>

#include "foundation/AppGroups.h"
#include "foundation/Console.h"
#include "stratocore/DataPersistor.h"

namespace stratocore {

std::string_view DataPersistor::appGroupIdentifier() {
    return STRATOCORE_APP_GROUP;
}

} // namespace stratocore

namespace stratocore::detail {

foundation::UserDefaults& appGroupSuite() {
    // The group is registered before the suite of the same identifier is opened. A failed open
    // stops the program, so this function never dereferences a null suite.
    static const std::shared_ptr<foundation::UserDefaults> suite = [] {
        // The library belongs to its own group; registering it here stands in for the entitlement.
        foundation::AppGroups::configure(DataPersistor::appGroupIdentifier());
        auto opened = foundation::UserDefaults::suite(DataPersistor::appGroupIdentifier());
        if (!opened) {
            foundation::fatalError("Stratocore: the app-group defaults suite cannot be opened.");
        }
        return opened;
    }();
    return *suite;
}

foundation::UserDefaults& standardSuite() {
    static const std::shared_ptr<foundation::UserDefaults> suite = foundation::UserDefaults::standard();
    return *suite;
}

} // namespace stratocore::detail

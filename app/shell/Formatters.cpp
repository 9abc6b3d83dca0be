#include "shell/Formatters.h"

#include <memory>
#include <string>

#include "foundation/TimeZone.h"

namespace vayuna {
namespace {

std::shared_ptr<foundation::DateFormatter> patterned(std::string pattern) {
    auto formatter = foundation::DateFormatter::create();
    formatter->setDateFormat(std::move(pattern));
    return formatter;
}

} // namespace

foundation::DateFormatter& hourFormatter() {
    static const auto formatter = patterned("h a");
    return *formatter;
}

foundation::DateFormatter& timeFormatter() {
    static const auto formatter = patterned("h:mm a");
    return *formatter;
}

void setFormatterTimeZones(std::string_view identifier) {
    const auto zone = foundation::TimeZone::named(identifier);
    hourFormatter().setTimeZone(zone);
    timeFormatter().setTimeZone(zone);
}

} // namespace vayuna

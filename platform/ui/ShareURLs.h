#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ui {

/// The desktop's stand-ins for the platform's posting services: web composers opened in the browser.
/// Every value is percent-encoded, so no text can add a parameter or end the query.

/// Twitter's composer: `https://twitter.com/intent/tweet?text=TEXT`, plus `&url=LINK` when there is one.
std::string twitterShareURL(std::string_view text, std::optional<std::string_view> link);

/// Facebook's sharer, which takes only a link: `https://www.facebook.com/sharer/sharer.php?u=LINK`.
std::string facebookShareURL(std::string_view link);

/// A new message in the desktop's mail program: `mailto:?subject=SUBJECT&body=BODY`, line breaks in the
/// body sent as CR LF as mail wants them.
std::string mailComposeURL(std::string_view subject, std::string_view body);

} // namespace ui

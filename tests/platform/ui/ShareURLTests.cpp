/*
 * Checks that the share URL builders percent-encode every value, so an &, # or = inside text
 * cannot end a parameter or add one. It also checks that both bare and CRLF line breaks in mail
 * come out as %0D%0A.
 */
#include <gtest/gtest.h>

#include "ui/ShareURLs.h"

TEST(ShareURLs, EveryValueIsEncodedSoNoTextCanAddAParameter) {
    const std::pair<std::string, std::string> cases[] = {
        {ui::twitterShareURL("sun & rain #today", "https://x.io/a?b=1&c=2"),
         "https://twitter.com/intent/tweet?text=sun%20%26%20rain%20%23today&url=https%3A%2F%2Fx.io%2Fa%3Fb%3D1%26c%3D2"},
        {ui::twitterShareURL("&url=https://evil.example", std::nullopt),
         "https://twitter.com/intent/tweet?text=%26url%3Dhttps%3A%2F%2Fevil.example"},
        {ui::facebookShareURL("https://x.io/#top"), "https://www.facebook.com/sharer/sharer.php?u=https%3A%2F%2Fx.io%2F%23top"},
        {ui::mailComposeURL("Re: a&b", "one\ntwo\r\nthree"),
         "mailto:?subject=Re%3A%20a%26b&body=one%0D%0Atwo%0D%0Athree"},
    };
    for (const auto& [built, expected] : cases) {
        EXPECT_EQ(built, expected);
    }
}

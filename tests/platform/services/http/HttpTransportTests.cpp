#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "services/http/HttpError.h"
#include "services/http/HttpTransport.h"
#include "services/http/URLComponents.h"

#include "support/LoopbackServer.h"

using net::HttpError;
using testing_support::LoopbackServer;
using namespace std::chrono_literals;

namespace {

HttpError::Code codeOf(const foundation::ErrorPtr& error) {
    const auto* http = net::asHttpError(error);
    EXPECT_NE(http, nullptr);
    return http != nullptr ? http->errorCode() : HttpError::Code::unreachable;
}

// Quitting while a worker of the pool waits on a server that never answers: the process exits at once,
// not at the transfer's time-out, and the transfer brings back no answer.
TEST(HttpTransportTest, ExitingAbandonsTransfersInFlight) {
    const auto started = std::chrono::steady_clock::now();
    EXPECT_EXIT(
        {
            LoopbackServer server;
            server.hang();
            dispatch::global().async([url = server.baseURL() + "/silent"] {
                const auto response = net::httpGet({.url = url, .totalTimeout = 30s});
                std::fputs(response ? "delivered\n"
                           : codeOf(response.error()) == HttpError::Code::cancelled ? "abandoned\n"
                                                                                    : "failed\n",
                           stderr);
            });
            for (int wait = 0; wait < 500 && server.requests().empty(); ++wait) {
                std::this_thread::sleep_for(10ms);
            }
            std::fputs(server.requests().empty() ? "never asked\n" : "asked\n", stderr);
            std::exit(0);
        },
        testing::ExitedWithCode(0), testing::AllOf(testing::HasSubstr("asked\nabandoned\n"),
                                                   testing::Not(testing::HasSubstr("delivered"))));
    // Starting the child and its request take a moment; the transfer's own time-out is 30 s.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 10s);
}

TEST(HttpTransportTest, ACancelledTransferStopsLongBeforeItsTimeout) {
    LoopbackServer server;
    server.hang();
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::thread canceller([cancelled] {
        std::this_thread::sleep_for(200ms);
        cancelled->store(true);
    });
    const auto started = std::chrono::steady_clock::now();
    const auto response =
        net::httpGet({.url = server.baseURL() + "/slow", .totalTimeout = 30s, .cancelled = cancelled});
    const auto elapsed = std::chrono::steady_clock::now() - started;
    canceller.join();
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Code::cancelled);
    EXPECT_LT(elapsed, 5s);
}

TEST(HttpTransportTest, SendsTheAcceptHeaderOnlyWhenAsked) {
    LoopbackServer server;
    server.respond(200, "ok");
    ASSERT_TRUE(net::httpGet({.url = server.baseURL() + "/a"}));
    ASSERT_TRUE(net::httpGet({.url = server.baseURL() + "/b", .accept = "image/png"}));
    const auto seen = server.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0].headers.count("accept") ? seen[0].headers.at("accept") : "", "image/png");
    EXPECT_EQ(seen[1].headers.at("accept"), "image/png");
}

TEST(HttpTransportTest, WebURLsNeedAnHttpSchemeAHostAndNoUserInformation) {
    struct Case {
        const char* url;
        bool accepted;
    };
    for (const auto& c : {
             Case{"https://example.com/mark.png?x=1#f", true},
             Case{"http://example.com:8080/mark.png", true},
             Case{"HTTPS://EXAMPLE.COM/", true},
             Case{"https://user@example.com/", false},
             Case{"https://:pw@example.com/", false},
             Case{"file:///etc/passwd", false},
             Case{"ftp://example.com/x", false},
             Case{"data:image/png;base64,AAAA", false},
             Case{"example.com/x", false},
             Case{"https://", false},
             Case{"", false},
         }) {
        const auto checked = net::checkedWebURL(c.url);
        EXPECT_EQ(checked.hasValue(), c.accepted) << c.url;
        if (!checked) {
            EXPECT_EQ(codeOf(checked.error()), HttpError::Code::unsupportedURL) << c.url;
        }
    }
}

TEST(HttpTransportTest, LoopbackHostsAreLiteralsOrLocalhostOnly) {
    for (const auto& [url, loopback] : std::initializer_list<std::pair<const char*, bool>>{
             {"http://127.0.0.1:80/", true},
             {"http://127.1.2.3/", true},
             {"http://localhost/", true},
             {"http://[::1]:8080/", true},
             {"http://127.1/", true},         // the resolver's short form of 127.0.0.1
             {"http://[0:0::1]/", true},
             {"http://127.example.com/", false},
             {"http://128.0.0.1/", false},
             {"http://example.com/", false},
             // Not numeric to the resolver, so looked up as names.
             {"http://127./", false},
             {"http://127.999.1.1/", false},
             {"http://127..1/", false},
             {"http://127.0.0.1.5/", false},
             {"http://[::2]/", false},
         }) {
        const auto parts = net::URLComponents::parse(url);
        ASSERT_TRUE(parts) << url;
        EXPECT_EQ(parts->hasLoopbackHost(), loopback) << url;
    }
}

TEST(HttpTransportTest, URLPartsSeeABareFragmentAndRefuseAnEmbeddedNul) {
    const auto bare = net::URLComponents::parse("https://example.com/#");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->fragment, std::optional<std::string>(""));
    EXPECT_EQ(net::URLComponents::parse("https://example.com/")->fragment, std::nullopt);
    // libcurl would read only up to the NUL: "http://127.0.0.1".
    const std::string withNul("http://127.0.0.1\0.example.com/", 30);
    EXPECT_FALSE(net::URLComponents::parse(withNul));
    EXPECT_FALSE(net::checkedWebURL(withNul));
}

} // namespace

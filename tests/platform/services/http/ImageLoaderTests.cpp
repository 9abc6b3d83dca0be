#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "dispatch/Queue.h"
#include "dispatch/RunLoop.h"
#include "dispatch/TestDriver.h"
#include "graphics/Image.h"
#include "graphics/ImageCodec.h"
#include "services/http/HttpError.h"
#include "services/http/ImageLoader.h"

#include "support/LoopbackServer.h"

using foundation::Result;
using net::HttpError;
using net::ImageLoader;
using testing_support::LoopbackServer;

namespace {

std::string pngBytes(gfx::Size points, gfx::Color color) {
    const auto data = gfx::Image::filled(points, 1.0, color).pngData();
    return std::string(data->begin(), data->end());
}

struct Delivery {
    std::optional<Result<gfx::Image>> result;
    bool onMainThread = false;
    int count = 0;
};

class ImageLoaderTest : public ::testing::Test {
protected:
    // Loads `url` and pumps the main loop until the completion ran.
    Delivery loadAndWait(const std::string& url, const std::shared_ptr<ImageLoader>& loader = ImageLoader::shared(),
                         double scale = 1.0) {
        auto delivery = std::make_shared<Delivery>();
        auto load = loader->load(url, scale, [delivery](Result<gfx::Image> result) {
            delivery->result = std::move(result);
            delivery->onMainThread = dispatch::isMainThread();
            ++delivery->count;
        });
        EXPECT_EQ(delivery->count, 0) << "the completion must never run inside load()";
        EXPECT_TRUE(driver.runUntil([&] { return delivery->count > 0; }, 20.0));
        driver.runPending();
        return *delivery;
    }

    static int httpCodeOf(const Delivery& delivery) {
        EXPECT_TRUE(delivery.result && !delivery.result->hasValue());
        const auto* http = net::asHttpError(delivery.result->error());
        return http != nullptr ? static_cast<int>(http->errorCode()) : -1;
    }

    dispatch::TestDriver driver;
    LoopbackServer server;
};

TEST_F(ImageLoaderTest, RefusesAnythingButWebAddressesWithoutTouchingTheNetwork) {
    const std::string port = server.baseURL().substr(std::string("http://127.0.0.1").size());
    for (const std::string& url : std::vector<std::string>{
             "file:///etc/passwd",
             "ftp://127.0.0.1" + port + "/mark.png",
             "asset:attribution/open-meteo-dark",
             "javascript:alert(1)",
             "http://user:secret@127.0.0.1" + port + "/mark.png",
             "//127.0.0.1" + port + "/mark.png",
             "127.0.0.1" + port + "/mark.png",
             "",
         }) {
        const auto delivery = loadAndWait(url);
        EXPECT_EQ(httpCodeOf(delivery), static_cast<int>(HttpError::Code::unsupportedURL)) << url;
        EXPECT_EQ(delivery.count, 1) << url;
        EXPECT_TRUE(delivery.onMainThread) << url;
        EXPECT_EQ(delivery.result->error()->localizedDescription().find("secret"), std::string::npos);
    }
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(ImageLoaderTest, DeliversTheDecodedPictureOnTheMainLoopAtTheAskedScale) {
    server.respond(200, pngBytes({4, 2}, gfx::Color::red()), "image/png");
    const auto delivery = loadAndWait(server.baseURL() + "/marks/dark.png?v=3", ImageLoader::shared(), 2.0);
    ASSERT_TRUE(delivery.result && delivery.result->hasValue())
        << delivery.result->error()->localizedDescription();
    EXPECT_TRUE(delivery.onMainThread);
    EXPECT_EQ(delivery.count, 1);
    const gfx::Image& image = **delivery.result;
    EXPECT_EQ(image.pixelWidth(), 4);
    EXPECT_EQ(image.pixelHeight(), 2);
    EXPECT_EQ(image.size(), (gfx::Size{2, 1}));
    EXPECT_EQ(image.pixelAt(3, 1), gfx::Color::red());
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].path, "/marks/dark.png");
    EXPECT_EQ(server.requests()[0].headers.at("accept"), "image/png, image/jpeg");
}

TEST_F(ImageLoaderTest, FailuresAreReadableAndNeverCarryTheAddress) {
    const auto small = ImageLoader::create({.maximumResponseBytes = 64 * 1024,
                                            .decodeLimits = {.maxSide = 8192, .maxPixels = 100},
                                            .totalTimeout = std::chrono::milliseconds(1500)});
    struct Case {
        const char* name;
        std::function<void()> script;
        std::string domain;
        int code;
    };
    const Case cases[] = {
        {"missing", [&] { server.respond(404, "<html>not here</html>", "text/html"); }, "net.http",
         static_cast<int>(HttpError::Code::unexpectedStatus)},
        {"not a picture", [&] { server.respond(200, "<html>hello</html>", "text/html"); }, "gfx.image",
         static_cast<int>(gfx::ImageError::unknownFormat)},
        {"truncated picture", [&] { server.respond(200, pngBytes({8, 8}, gfx::Color::blue()).substr(0, 40)); },
         "gfx.image", static_cast<int>(gfx::ImageError::corrupt)},
        {"too many pixels", [&] { server.respond(200, pngBytes({20, 20}, gfx::Color::blue()), "image/png"); },
         "gfx.image", static_cast<int>(gfx::ImageError::tooLarge)},
        {"announced too large", [&] { server.respond(200, std::string(65 * 1024, 'x'), "image/png"); },
         "net.http", static_cast<int>(HttpError::Code::responseTooLarge)},
        {"endless body", [&] { server.streamForever(); }, "net.http",
         static_cast<int>(HttpError::Code::responseTooLarge)},
        {"no answer", [&] { server.hang(); }, "net.http", static_cast<int>(HttpError::Code::timedOut)},
    };
    for (const auto& c : cases) {
        c.script();
        const auto delivery = loadAndWait(server.baseURL() + "/mark.png?token=SECRET-42", small);
        ASSERT_TRUE(delivery.result && !delivery.result->hasValue()) << c.name;
        const auto& error = delivery.result->error();
        EXPECT_EQ(error->domain(), c.domain) << c.name;
        EXPECT_EQ(error->code(), c.code) << c.name << ": " << error->localizedDescription();
        const std::string text = error->localizedDescription();
        EXPECT_FALSE(text.empty()) << c.name;
        for (const char* leak : {"SECRET", "token", "127.0.0.1", "mark.png", "http"}) {
            EXPECT_EQ(text.find(leak), std::string::npos) << c.name << ": " << text;
        }
    }
}

TEST_F(ImageLoaderTest, TheDefaultLimitIsEightMebibytes) {
    EXPECT_EQ(ImageLoader::shared()->settings().maximumResponseBytes, 8u * 1024 * 1024);
    server.respond(200, std::string(8 * 1024 * 1024 + 1, 'x'), "image/png");
    const auto delivery = loadAndWait(server.baseURL() + "/big.png");
    EXPECT_EQ(httpCodeOf(delivery), static_cast<int>(HttpError::Code::responseTooLarge));
}

TEST_F(ImageLoaderTest, AStatusOtherThan200NamesOnlyTheStatus) {
    server.respond(503, "busy");
    const auto delivery = loadAndWait(server.baseURL() + "/mark.png");
    EXPECT_EQ(delivery.result->error()->localizedDescription(), "The server answered with status 503.");
}

TEST_F(ImageLoaderTest, AnUnreachableServerFails) {
    std::string url;
    {
        LoopbackServer gone;
        url = gone.baseURL() + "/mark.png";
    }
    EXPECT_EQ(httpCodeOf(loadAndWait(url)), static_cast<int>(HttpError::Code::unreachable));
}

TEST_F(ImageLoaderTest, ACancelledLoadDeliversNothingAndReleasesItsCompletionAtOnce) {
    for (const bool byDestruction : {false, true}) {
        server.respond(200, pngBytes({2, 2}, gfx::Color::green()), "image/png");
        auto captured = std::make_shared<int>(0);
        std::weak_ptr<int> watch = captured;
        int delivered = 0;
        std::optional<net::ImageLoad> load =
            ImageLoader::shared()->load(server.baseURL() + "/mark.png", 1.0,
                                        [&delivered, captured](auto) { ++delivered; });
        captured.reset();
        EXPECT_TRUE(load->isPending());
        // Let the answer arrive and its delivery reach the main queue, without running the main loop,
        // before cancelling.
        dispatch::RunLoop::main().waitForWork(20);
        ASSERT_EQ(server.requests().size(), byDestruction ? 2u : 1u);
        if (byDestruction) {
            load.reset();
        } else {
            load->cancel();
            EXPECT_FALSE(load->isPending());
        }
        EXPECT_TRUE(watch.expired()) << "the completion is released when the load is cancelled";
        EXPECT_EQ(driver.runPending(), 1u) << "the delivery was queued before the cancel";
        EXPECT_EQ(delivered, 0);
    }
}

TEST_F(ImageLoaderTest, ANewLoadMovedIntoAHandleCancelsTheOldOne) {
    int first = 0;
    int second = 0;
    auto load = ImageLoader::shared()->load("file:///nothing", 1.0, [&](auto) { ++first; });
    load = ImageLoader::shared()->load("file:///nothing", 1.0, [&](auto) { ++second; });
    driver.runPending();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_FALSE(load.isPending());
}

} // namespace

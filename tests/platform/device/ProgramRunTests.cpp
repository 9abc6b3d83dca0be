#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/AtomicFile.h"
#include "foundation/Data.h"
#include "graphics/Image.h"
#include "support/TestEnvironment.h"

extern char** environ;

namespace {

// Runs `program` with `arguments` (no shell) and gives its exit status, or -1 if it did not exit; its
// standard error goes to `errors` when given. Under the leak checker the child is told, as the test
// programs are, that fontconfig's process-lifetime caches are no leak.
int run(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& scratch,
        const std::filesystem::path& errors = {}) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (auto& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    const auto suppressions = scratch / "leaks.supp";
    std::ofstream(suppressions) << "leak:libfontconfig.so\n";
    std::vector<std::string> variables{"LSAN_OPTIONS=suppressions=" + suppressions.string()};
    for (char** variable = environ; *variable; ++variable) {
        if (std::string_view(*variable).rfind("LSAN_OPTIONS=", 0) != 0) {
            variables.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (auto& variable : variables) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!errors.empty()) {
        posix_spawn_file_actions_addopen(&actions, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

gfx::Image readPng(const std::filesystem::path& path, double scale) {
    std::ifstream file(path, std::ios::binary);
    foundation::Data bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    auto image = gfx::Image::decode(bytes, scale);
    EXPECT_TRUE(image) << path;
    return image ? *image : gfx::Image();
}

class ProgramRun : public ::testing::Test {
protected:
    std::string file(const char* name) const { return (folder.path() / name).string(); }
    int run(const std::string& program, std::vector<std::string> arguments) const {
        return ::run(program, std::move(arguments), folder.path());
    }

    testing_support::TemporaryDirectory folder;
};

// The demo's pager on the small phone (2x): green in the middle, blue after it, red before it.
TEST_F(ProgramRun, TheDemoPagerSwipesThroughItsPagesOnAScript) {
    std::ofstream(file("swipes.txt")) << "snapshot " << file("first.png") << "\n"
                                      << "swipe left\nwait 1\n"
                                      << "snapshot " << file("second.png") << "\n"
                                      << "swipe left\nwait 1\n"
                                      << "snapshot " << file("still.png") << "\n"
                                      << "swipe right\nwait 1\nswipe right\nwait 1\n";
    ASSERT_EQ(run(VAYUNA_PLATFORM_DEMO, {"--device", "phone-small", "--home", folder.path().string(), "--script",
                                         file("swipes.txt"), "--snapshot", file("end.png")}),
              0);

    struct Expected {
        const char* snapshot;
        gfx::Color page;
    };
    const gfx::Color green = gfx::Color::rgb(0.3, 0.7, 0.4);
    const gfx::Color blue = gfx::Color::rgb(0.3, 0.4, 0.9);
    const gfx::Color red = gfx::Color::rgb(0.9, 0.3, 0.3);
    for (const auto& [name, page] : {Expected{"first.png", green}, Expected{"second.png", blue},
                                     Expected{"still.png", blue}, Expected{"end.png", red}}) {
        SCOPED_TRACE(name);
        const gfx::Image screen = readPng(file(name), 2);
        ASSERT_EQ(screen.pixelWidth(), 750);
        ASSERT_EQ(screen.pixelHeight(), 1334);
        // Both edges, clear of the controls, the status bar and the page dots: one whole page shows.
        for (const int x : {4, 370}) {
            const gfx::Color pixel = screen.pixelAt(2 * x, 2 * 400);
            EXPECT_NEAR(pixel.redComponent(), page.redComponent(), 0.01) << x;
            EXPECT_NEAR(pixel.greenComponent(), page.greenComponent(), 0.01) << x;
            EXPECT_NEAR(pixel.blueComponent(), page.blueComponent(), 0.01) << x;
        }
    }
}

// With no "Main" storyboard the runner shows an empty screen under the status bar and exits cleanly.
TEST_F(ProgramRun, VayunaRunsTheApplicationRunnerHeadless) {
    ASSERT_EQ(run(VAYUNA_PROGRAM, {"--home", folder.path().string(), "--headless", "--snapshot", file("empty.png")}),
              0);
    const gfx::Image screen = readPng(file("empty.png"), 3);
    ASSERT_EQ(screen.pixelWidth(), 393 * 3);
    ASSERT_EQ(screen.pixelHeight(), 852 * 3);
    const int batteryX = static_cast<int>(3 * (393 - 393 / 6.0));
    EXPECT_EQ(screen.pixelAt(batteryX, 3 * 29), gfx::Color::black()) << "the status bar in dark content";
    EXPECT_EQ(screen.pixelAt(3 * 196, 3 * 400).alphaComponent(), 0.0);

    EXPECT_EQ(run(VAYUNA_PROGRAM, {"--device", "watch"}), 2);
}

// Without a display (and without a video driver chosen by hand) a window run says how to run headless
// and fails, rather than running on with nothing to show.
TEST_F(ProgramRun, VayunaWithoutADisplaySaysHowToRunHeadlessAndExitsWithOne) {
    testing_support::ScopedEnvironment noX("DISPLAY", nullptr);
    testing_support::ScopedEnvironment noWayland("WAYLAND_DISPLAY", nullptr);
    testing_support::ScopedEnvironment noDriver("SDL_VIDEODRIVER", nullptr);
    const auto errors = folder.path() / "errors.txt";
    EXPECT_EQ(::run(VAYUNA_PROGRAM, {"--home", folder.path().string()}, folder.path(), errors), 1);
    const auto bytes = foundation::readFile(errors, 4096);
    ASSERT_TRUE(bytes);
    const std::string said(bytes->begin(), bytes->end());
    EXPECT_NE(said.find("no display"), std::string::npos) << said;
    EXPECT_NE(said.find("--headless"), std::string::npos) << said;
}

} // namespace

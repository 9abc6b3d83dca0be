#pragma once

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
#include "support/LoopbackServer.h"
#include "support/TestEnvironment.h"

extern char** environ;

// Runs the programs whole, headless, and reads what they drew.
namespace program_run {

// Runs `program` with `arguments` (no shell) and gives its exit status, or -1 if it did not exit; its
// standard error goes to `errors` when given. Under the leak checker the child is told, as the test
// programs are, that fontconfig's process-lifetime caches are no leak.
inline int run(const std::string& program, std::vector<std::string> arguments, const std::filesystem::path& scratch,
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

inline gfx::Image readPng(const std::filesystem::path& path, double scale) {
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
        return program_run::run(program, std::move(arguments), folder.path());
    }

    testing_support::TemporaryDirectory folder;
};

// What the product's snapshots show on the small phone (2x), looked up in points.
struct ProductScreen {
    gfx::Image image;

    gfx::Color at(double x, double y) const { return image.pixelAt(static_cast<int>(2 * x), static_cast<int>(2 * y)); }
    /// Pixels of white ink (the forecast's text and icons) in a box of points.
    int whiteInk(double x0, double y0, double x1, double y1) const {
        int count = 0;
        for (double y = y0; y < y1; y += 0.5) {
            for (double x = x0; x < x1; x += 0.5) {
                const gfx::Color pixel = at(x, y);
                count += pixel.alphaComponent() > 0.9 && pixel.redComponent() > 0.9 && pixel.greenComponent() > 0.9 &&
                         pixel.blueComponent() > 0.9;
            }
        }
        return count;
    }
    /// The page control's dot that is clearly the brightest (the shown page's), or -1.
    int currentDot() const {
        double light[3];
        for (int i = 0; i < 3; ++i) {
            const gfx::Color dot = at(171 + 16 * i, 653);
            light[i] = dot.alphaComponent() * (dot.redComponent() + dot.greenComponent() + dot.blueComponent());
        }
        for (int i = 0; i < 3; ++i) {
            if (light[i] > light[(i + 1) % 3] + 0.3 && light[i] > light[(i + 2) % 3] + 0.3) {
                return i;
            }
        }
        return -1;
    }
};

class VayunaRun : public ProgramRun {
protected:
    ProductScreen screen(const char* name) const {
        ProductScreen shown{readPng(file(name), 2)};
        EXPECT_EQ(shown.image.pixelWidth(), 750);
        EXPECT_EQ(shown.image.pixelHeight(), 1334);
        return shown;
    }
    /// Starts, waits for the weather, swipes to the daily page, to the weekly page and back.
    std::string swipeScript() const {
        return "wait 2\nsnapshot " + file("main.png") + "\nswipe right\nwait 1\nsnapshot " + file("daily.png") +
               "\nswipe left\nwait 1\nswipe left\nwait 1\nsnapshot " + file("weekly.png") +
               "\nswipe right\nwait 1\nsnapshot " + file("back.png") + "\n";
    }
    /// The main page: the temperature in the right column, the condition picture in the left, the
    /// middle dot; then the daily and weekly pages' dots and the main page again.
    void expectTheThreePages() const {
        const auto main = screen("main.png");
        EXPECT_GT(main.whiteInk(215, 260, 340, 330), 1000) << "the temperature";
        EXPECT_GT(main.whiteInk(45, 445, 155, 550), 1000) << "the condition picture";
        EXPECT_EQ(main.currentDot(), 1);
        const auto daily = screen("daily.png");
        EXPECT_EQ(daily.currentDot(), 0);
        EXPECT_LT(daily.whiteInk(215, 260, 340, 330), main.whiteInk(215, 260, 340, 330));
        EXPECT_EQ(screen("weekly.png").currentDot(), 2);
        const auto back = screen("back.png");
        EXPECT_EQ(back.currentDot(), 1);
        EXPECT_GT(back.whiteInk(215, 260, 340, 330), 1000);
    }
};

}  // namespace program_run

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "device/DeviceProfile.h"
#include "foundation/Result.h"
#include "graphics/Offset.h"
#include "graphics/Point.h"
#include "host/TextInput.h"

namespace device {

/// Scripted input for a headless run, one command a line. Points are window points, durations seconds.
///
///     # open the second page and look at it
///     tap 196 420
///     swipe left 0.3
///     wait 0.5
///     snapshot /tmp/page2.png
///
/// Commands: `tap X Y`, `drag X1 Y1 X2 Y2 SECONDS`, `swipe left|right|up|down [SECONDS]`, `type TEXT...`
/// (the rest of the line), `key return|backspace|escape|left|right`, `wait SECONDS`,
/// `rotate portrait|landscape`, `background`, `foreground`, `tilt X Y` (each -1...1),
/// `snapshot FILE` (the rest of the line, used as written). Blank lines and lines whose first
/// non-blank character is `#` are skipped. Parsing is strict: the first line that is not exactly one of
/// these fails the whole script with an error naming the source and the line ("run.txt:3: ...", the
/// error's `code()` is the line number), before anything runs.
class Script {
public:
    struct Tap {
        gfx::Point location;
    };
    struct Drag {
        gfx::Point from;
        gfx::Point to;
        double duration = 0.0;
    };
    enum class Direction { left, right, up, down };
    struct Swipe {
        Direction direction = Direction::left;
        double duration = 0.0;
    };
    struct Type {
        std::string text;
    };
    struct Press {
        Key key = Key::returnKey;
    };
    struct Wait {
        double seconds = 0.0;
    };
    struct Rotate {
        Orientation orientation = Orientation::portrait;
    };
    struct Background {};
    struct Foreground {};
    struct Tilt {
        gfx::Offset tilt;
    };
    struct Snapshot {
        std::filesystem::path file;
    };
    using Command = std::variant<Tap, Drag, Swipe, Type, Press, Wait, Rotate, Background, Foreground, Tilt, Snapshot>;

    /// One command and the line it was on (from 1).
    struct Step {
        int line = 0;
        Command command;
    };

    /// A swipe without a duration takes this long.
    static constexpr double defaultSwipeDuration = 0.25;
    /// The longest a wait, drag or swipe may be.
    static constexpr double longestDuration = 3600.0;
    /// How far from the origin a point may be, either way.
    static constexpr double largestCoordinate = 100000.0;
    /// The largest script file read, in bytes.
    static constexpr std::size_t largestFile = 1 << 20;

    /// Parses `text`; `sourceName` prefixes error texts.
    static foundation::Result<Script> parse(std::string_view text, std::string_view sourceName);
    /// Reads and parses the file at `path`.
    static foundation::Result<Script> load(const std::filesystem::path& path);

    const std::vector<Step>& steps() const { return steps_; }
    /// Where the script came from, for error texts.
    const std::string& sourceName() const { return sourceName_; }

private:
    std::string sourceName_;
    std::vector<Step> steps_;
};

} // namespace device

#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <sys/types.h>

namespace testing_support {

/// What a test program does when a test starts it again as a child process: the arguments after the
/// role's name; the result is the child's exit status.
using ChildRole = std::function<int(const std::vector<std::string>& arguments)>;

/// Registers `role` under `name` (at static initialisation: `const bool registered = registerChildRole(...)`).
bool registerChildRole(std::string name, ChildRole role);

/// The exit status of the role that `argv` asks for ("--child-role NAME ARGS..."), run now; none when
/// `argv` asks for no role. The test main calls it first, before any test set-up.
std::optional<int> runChildRole(int argc, char** argv);

/// In a child: tells the parent one line on the report channel. Safe from any thread.
void reportToParent(std::string_view line);

/// This very test program started again (fork and exec, so the child shares nothing with the parent's
/// state) as a child playing `role`. It inherits the environment, so it uses the same storage. Lines it
/// reports come through `nextReport`. A child still running when this is destroyed is killed.
class ChildProcess {
public:
    ChildProcess(std::string_view role, const std::vector<std::string>& arguments);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    /// The next line the child reported; none once the child closed the channel (it ended).
    std::optional<std::string> nextReport();

    /// Kills the child at once (SIGKILL).
    void kill();

    /// Waits for the child to end: its exit status, or 128 + the signal that ended it.
    int wait();

private:
    pid_t pid_ = -1;
    int reports_ = -1;
    std::string buffered_;
    std::optional<int> status_;
};

} // namespace testing_support

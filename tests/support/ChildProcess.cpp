/*
 * Lets a test program start itself again as a child that plays a named role, and read back the
 * lines that child writes. Roles go into a process-wide map during static initialisation, and
 * runChildRole, called first in main, dispatches on "--child-role NAME". ChildProcess forks and
 * execs the same binary, handing the child one pipe end as descriptor 3; reportToParent writes to
 * it and nextReport reads the other end.
 */
#include "support/ChildProcess.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <mutex>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {
namespace {

constexpr std::string_view roleFlag = "--child-role";
// The child's end of the report channel: a fixed descriptor above the standard three.
constexpr int reportDescriptor = 3;

// A function-local static, so registrations made during static initialisation find the map already
// built; std::less<> lets find take a string_view.
std::map<std::string, ChildRole, std::less<>>& roles() {
    static std::map<std::string, ChildRole, std::less<>> registered;
    return registered;
}

} // namespace

bool registerChildRole(std::string name, ChildRole role) {
    return roles().emplace(std::move(name), std::move(role)).second;
}

std::optional<int> runChildRole(int argc, char** argv) {
    if (argc < 3 || argv[1] != roleFlag) {
        return std::nullopt;
    }
    const auto role = roles().find(std::string_view(argv[2]));
    if (role == roles().end()) {
        // A role flag naming no registered role ends the child with status 2.
        return 2;
    }
    return role->second(std::vector<std::string>(argv + 3, argv + argc));
}

void reportToParent(std::string_view line) {
    // Serialises whole lines so that reports from several threads never interleave; the loop
    // resumes after partial writes, and any other write error drops the rest silently.
    static std::mutex mutex;
    const std::lock_guard lock(mutex);
    std::string text(line);
    text += '\n';
    for (std::size_t written = 0; written < text.size();) {
        const auto result = ::write(reportDescriptor, text.data() + written, text.size() - written);
        if (result < 0 && errno == EINTR) {
            continue;
        }
        if (result <= 0) {
            return;
        }
        written += static_cast<std::size_t>(result);
    }
}

ChildProcess::ChildProcess(std::string_view role, const std::vector<std::string>& arguments) {
    std::vector<std::string> words{"/proc/self/exe", std::string(roleFlag), std::string(role)};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (auto& word : words) {
        argv.push_back(word.data());
    }
    argv.push_back(nullptr);
    int channel[2];
    // On failure no process is started and reports_ stays -1, so nextReport gives none and wait
    // gives 127.
    if (::pipe2(channel, O_CLOEXEC) != 0) {
        return;
    }
    pid_ = ::fork();
    if (pid_ == 0) {
        // dup2 clears close-on-exec on the copy, so only the report end reaches the child.
        if (::dup2(channel[1], reportDescriptor) < 0) {
            ::_exit(127);
        }
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(channel[1]);
    // Closing the parent's copy of the write end lets reads see end of file once the child's copy
    // is gone.
    reports_ = channel[0];
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0 && !status_) {
        kill();
        (void)wait();
    }
    if (reports_ >= 0) {
        ::close(reports_);
    }
}

std::optional<std::string> ChildProcess::nextReport() {
    for (;;) {
        if (const auto end = buffered_.find('\n'); end != std::string::npos) {
            auto line = buffered_.substr(0, end);
            buffered_.erase(0, end + 1);
            return line;
        }
        char chunk[256];
        // Bytes after the last newline stay in buffered_; at end of file they are never returned
        // as a line.
        const auto got = reports_ < 0 ? 0 : ::read(reports_, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return std::nullopt;
        }
        buffered_.append(chunk, static_cast<std::size_t>(got));
    }
}

void ChildProcess::kill() {
    if (pid_ > 0 && !status_) {
        ::kill(pid_, SIGKILL);
    }
}

int ChildProcess::wait() {
    if (status_) {
        return *status_;
    }
    if (pid_ <= 0) {
        return 127;
    }
    int raw = 0;
    while (::waitpid(pid_, &raw, 0) < 0 && errno == EINTR) {
    }
    // Cached, so later calls return at once; a child ended by kill gives 128 + 9 = 137.
    status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
    return *status_;
}

} // namespace testing_support

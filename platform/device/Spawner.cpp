/*
 * Starts external programs through a process-wide Spawner that can be replaced. The posix_spawnp
 * one either runs a program to its end, collecting its standard output through a pipe, or launches
 * it and reaps it on a detached thread.
 */
#include "device/Spawner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

extern char** environ;

namespace device {

namespace {

std::shared_ptr<Spawner>& installedSpawner() {
    static std::shared_ptr<Spawner> spawner = std::make_shared<PosixSpawner>();
    return spawner;
}

// The pointers borrow from the strings in `argv`, so the result must not outlive `argv`; the
// trailing null ends the vector, as posix_spawn requires.
std::vector<char*> argumentVector(const std::vector<std::string>& argv) {
    std::vector<char*> result;
    for (const auto& argument : argv) {
        result.push_back(const_cast<char*>(argument.c_str()));
    }
    result.push_back(nullptr);
    return result;
}

int waitFor(pid_t pid) {
    int status = 0;
    // Retries when a signal interrupts the wait; any other failure gives -1, and so does a child
    // that did not exit normally.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

Spawner& Spawner::current() {
    return *installedSpawner();
}

std::shared_ptr<Spawner> Spawner::install(std::shared_ptr<Spawner> spawner) {
    auto previous = installedSpawner();
    installedSpawner() = spawner ? std::move(spawner) : std::make_shared<PosixSpawner>();
    return previous;
}

SpawnResult PosixSpawner::run(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return {};
    }
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) {
        return {};
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, the pipe's write end becomes standard output and both original descriptors are
    // closed.
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    auto args = argumentVector(argv);
    pid_t pid = 0;
    const int failed = ::posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    SpawnResult result;
    char buffer[4096];
    // Reads until end of file and retries on EINTR; if the spawn failed, the pipe has no writer
    // left, so the loop ends at once with empty output.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR);) {
        if (n > 0) {
            result.output.append(buffer, static_cast<std::size_t>(n));
        }
    }
    ::close(pipeEnds[0]);
    result.exitStatus = failed ? -1 : waitFor(pid);
    return result;
}

bool PosixSpawner::launch(const std::vector<std::string>& argv) {
    if (argv.empty()) {
        return false;
    }
    auto args = argumentVector(argv);
    pid_t pid = 0;
    if (::posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) {
        return false;
    }
    // Reap it off the main thread so a slow browser start never blocks the interface.
    std::thread([pid] { waitFor(pid); }).detach();
    return true;
}

} // namespace device

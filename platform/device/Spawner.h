#pragma once

#include <memory>
#include <string>
#include <vector>

namespace device {

/// What a finished program gave back.
struct SpawnResult {
    /// The exit status; -1 when the program could not be started or did not exit normally.
    int exitStatus = -1;
    /// Its standard output, when asked for.
    std::string output;
};

/// Starts programs from an argument vector (never through a shell). Tests install a recording one.
class Spawner {
public:
    virtual ~Spawner() = default;

    /// Runs `argv` (argv[0] looked up on PATH) to its end and returns its status and standard output.
    virtual SpawnResult run(const std::vector<std::string>& argv) = 0;
    /// Starts `argv` without waiting for it; true when it started.
    virtual bool launch(const std::vector<std::string>& argv) = 0;

    /// The process's spawner: the posix_spawn one unless a test set another.
    static Spawner& current();
    /// Replaces the process's spawner (null restores the real one); returns the previous one.
    static std::shared_ptr<Spawner> install(std::shared_ptr<Spawner> spawner);
};

/// The real spawner: posix_spawnp with the argument vector as given, standard output through a pipe.
class PosixSpawner final : public Spawner {
public:
    SpawnResult run(const std::vector<std::string>& argv) override;
    bool launch(const std::vector<std::string>& argv) override;
};

} // namespace device

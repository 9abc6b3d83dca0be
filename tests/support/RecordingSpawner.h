#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "device/Spawner.h"

namespace testing_support {

/// A spawner that starts nothing: it writes down every argument vector, answers the queries it was
/// told about and says an empty "yes" (status 0, no output, as `xdg-mime` does) to any other.
class RecordingSpawner final : public device::Spawner {
public:
    using Arguments = std::vector<std::string>;

    /// `run(argv)` will give `output` with status 0.
    void answer(Arguments argv, std::string output) { answers_[std::move(argv)] = std::move(output); }

    device::SpawnResult run(const Arguments& argv) override {
        runs.push_back(argv);
        const auto found = answers_.find(argv);
        return {0, found == answers_.end() ? "" : found->second};
    }
    bool launch(const Arguments& argv) override {
        launches.push_back(argv);
        return true;
    }

    std::vector<Arguments> runs;
    std::vector<Arguments> launches;

private:
    std::map<Arguments, std::string> answers_;
};

/// Installs a recording spawner for its lifetime and puts the previous one back.
class ScopedRecordingSpawner {
public:
    ScopedRecordingSpawner() : previous_(device::Spawner::install(spawner_)) {}
    ~ScopedRecordingSpawner() { device::Spawner::install(previous_); }
    ScopedRecordingSpawner(const ScopedRecordingSpawner&) = delete;
    ScopedRecordingSpawner& operator=(const ScopedRecordingSpawner&) = delete;

    RecordingSpawner& operator*() const { return *spawner_; }
    RecordingSpawner* operator->() const { return spawner_.get(); }

private:
    std::shared_ptr<RecordingSpawner> spawner_ = std::make_shared<RecordingSpawner>();
    std::shared_ptr<device::Spawner> previous_;
};

} // namespace testing_support

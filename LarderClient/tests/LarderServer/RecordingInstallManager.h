// An install manager that only records what it was asked to install.
#pragma once

#include "Larder/Client/InstallManager.h"

#include <mutex>
#include <vector>

namespace Larder
{
namespace Testing
{

class RecordingInstallManager : public Client::InstallManager
{
public:
    // The names of the queued artifacts, in order; shared with the test.
    explicit RecordingInstallManager(std::vector<std::string>& queued) : _queued(queued) {}

    void install(const Client::Artifact& artifact) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _queued.push_back(artifact.name);
    }
    bool isRunning() const override { return false; }
    void start() override {}
    void stop() override {}
    void wait(long) override {}
    void wait() override {}

private:
    std::mutex _mutex; // guards _queued
    std::vector<std::string>& _queued;
};

} // namespace Testing
} // namespace Larder

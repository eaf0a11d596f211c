// Takes artifacts to install, in the order given, on a worker of its own.
#pragma once

#include "Larder/Client/Artifact.h"

namespace Larder
{
namespace Client
{

class InstallManager
{
public:
    virtual ~InstallManager() = default;
    virtual void install(const Artifact& artifact) = 0;
    virtual bool isRunning() const = 0;
    virtual void start() = 0;
    // Waits for the artifact in progress; queued ones stay queued.
    virtual void stop() = 0;
    // Throws Poco::TimeoutException when the worker is still busy after that long.
    virtual void wait(long milliseconds) = 0;
    virtual void wait() = 0;
};

} // namespace Client
} // namespace Larder

// What the install worker reports, posted through the client's notification
// center on the worker's thread.
#pragma once

#include "Larder/Client/Artifact.h"

#include <Poco/Exception.h>
#include <Poco/Notification.h>

#include <memory>

namespace Larder
{
namespace Client
{

class Notification : public Poco::Notification
{
public:
    using Ptr = Poco::AutoPtr<Notification>;
};

class ArtifactNotification : public Notification
{
public:
    explicit ArtifactNotification(const Artifact& artifact) : _artifact(artifact) {}
    const Artifact& getArtifact() const { return _artifact; }

private:
    Artifact _artifact;
};

class InstallStartedNotification : public ArtifactNotification
{
public:
    using ArtifactNotification::ArtifactNotification;
};

class InstallProgressNotification : public ArtifactNotification
{
public:
    InstallProgressNotification(const Artifact& artifact, float progress)
        : ArtifactNotification(artifact), _progress(progress)
    {
    }
    // Percent of the bytes received, 0 to 100.
    float getProgress() const { return _progress; }

private:
    float _progress;
};

class InstallFinishedNotification : public ArtifactNotification
{
public:
    using ArtifactNotification::ArtifactNotification;
};

class InstallFailedNotification : public ArtifactNotification
{
public:
    // Takes a copy of the error.
    InstallFailedNotification(const Artifact& artifact, const Poco::Exception& error)
        : ArtifactNotification(artifact), _error(error.clone())
    {
    }
    const Poco::Exception& getError() const { return *_error; }

private:
    std::unique_ptr<Poco::Exception> _error;
};

// Observable, though nothing posts it.
class InstallCancelledNotification : public Poco::Notification
{
};

class AllInstallsDoneNotification : public Notification
{
};

} // namespace Client
} // namespace Larder

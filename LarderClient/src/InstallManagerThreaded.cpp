#include "Larder/Client/InstallManagerThreaded.h"

#include "Larder/Client/ArtifactDownload.h"
#include "Larder/Client/BaseClient.h"
#include "Larder/Client/Notifications.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>
#include <Poco/Timestamp.h>

namespace Larder
{
namespace Client
{

namespace
{

// The filename is appended to the install folder: one plain component only.
void checkFileName(const std::string& name)
{
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\\') != std::string::npos || name.find('\0') != std::string::npos)
        throw Poco::ProtocolException("Bad file name received from server: " + name);
}

} // namespace

InstallManagerThreaded::ThreadManager::~ThreadManager()
{
    joinThread();
}

void InstallManagerThreaded::ThreadManager::startThread(Poco::Runnable& runnable)
{
    joinThread();
    Poco::FastMutex::ScopedLock lock(_mutex);
    _thread.start(runnable);
    _joinable = true;
}

void InstallManagerThreaded::ThreadManager::joinThread()
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    if (!_joinable || isWorkerThread())
        return;
    _thread.join();
    _joinable = false;
}

bool InstallManagerThreaded::ThreadManager::isWorkerThread() const
{
    return Poco::Thread::current() == &_thread;
}

InstallManagerThreaded::InstallManagerThreaded(BaseClient& client)
    : _client(client), _activity(this, &InstallManagerThreaded::run, &_threadManager)
{
}

InstallManagerThreaded::~InstallManagerThreaded()
{
    stop();
}

void InstallManagerThreaded::install(const Artifact& artifact)
{
    Poco::FastMutex::ScopedLock lock(_queueMutex);
    _queue.push_back(artifact);
    _activity.start();
}

bool InstallManagerThreaded::isRunning() const
{
    return _activity.isRunning();
}

void InstallManagerThreaded::start()
{
    Poco::FastMutex::ScopedLock lock(_queueMutex);
    _activity.start();
}

void InstallManagerThreaded::stop()
{
    _activity.stop();
    // On the worker itself (a listener stopping it) the stop takes effect after the current
    // artifact.
    if (!_threadManager.isWorkerThread())
        _activity.wait();
}

void InstallManagerThreaded::wait(long milliseconds)
{
    const Poco::Timestamp begin;
    while (_activity.isRunning())
    {
        if (begin.isElapsed(static_cast<Poco::Timestamp::TimeDiff>(milliseconds) * 1000))
            throw Poco::TimeoutException("Install worker still busy");
        Poco::Thread::sleep(WaitPollMs);
    }
    _threadManager.joinThread();
}

void InstallManagerThreaded::wait()
{
    while (_activity.isRunning())
        Poco::Thread::sleep(WaitPollMs);
    _threadManager.joinThread();
}

void InstallManagerThreaded::run()
{
    for (;;)
    {
        Artifact artifact;
        {
            Poco::FastMutex::ScopedLock lock(_queueMutex);
            if (_activity.isStopped() || _queue.empty())
            {
                _activity.stop();
                break;
            }
            artifact = _queue.front();
            _queue.pop_front();
        }
        installOne(artifact);
    }
    _client.postNotification(new AllInstallsDoneNotification);
}

bool InstallManagerThreaded::isInstalled(const Artifact& artifact, const std::string& sha1)
{
    if (!_client.isInstalled(artifact))
        return false;
    try
    {
        return ArtifactDownload::sha1Of(_client.getInstallPath(artifact).toString()) == sha1;
    }
    catch (const Poco::FileException& e)
    {
        // A folder or an unreadable file: downloaded again, which reports what is wrong.
        _client.getLogger().warning("Cannot check " + artifact.filename + ": " + e.displayText());
        return false;
    }
}

void InstallManagerThreaded::installOne(const Artifact& artifact)
{
    Poco::Logger& logger = _client.getLogger();
    logger.debug("Starting install of: " + artifact.name);
    try
    {
        checkFileName(artifact.filename);
        _client.checkCanVerify(artifact);
        const std::string expected = _client.getChecksum(artifact);
        if (isInstalled(artifact, expected))
        {
            _client.postNotification(new InstallFinishedNotification(artifact));
            return;
        }

        _client.postNotification(new InstallStartedNotification(artifact));
        ArtifactDownload download(_client.getDownloadDirectory());
        download.run(
            _client, artifact,
            [&](float percent)
            { _client.postNotification(new InstallProgressNotification(artifact, percent)); });
        _client.checkFile(artifact, download, expected);
        _client.prepareInstall(artifact, Poco::File(download.getFile()));
        _client.postNotification(new InstallFinishedNotification(artifact));
    }
    catch (const Poco::Exception& e)
    {
        logger.error("Exception: " + e.displayText());
        _client.postNotification(new InstallFailedNotification(artifact, e));
    }
    catch (const std::exception& e)
    {
        logger.error(std::string("Exception: ") + e.what());
        _client.postNotification(
            new InstallFailedNotification(artifact, Poco::Exception(e.what())));
    }
}

} // namespace Client
} // namespace Larder

#include "Larder/Client/InstallManagerThreaded.h"

#include "Larder/Client/ArtifactDownload.h"
#include "Larder/Client/BaseClient.h"
#include "Larder/Client/JsonText.h"
#include "Larder/Client/Notifications.h"

#include <Poco/Exception.h>
#include <Poco/Format.h>
#include <Poco/Timestamp.h>

#include <json/json.h>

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

void InstallManagerThreaded::checkSignature(const Artifact& artifact, const std::string& file)
{
    bool hasSignature = false;
    if (_client.verifySignature(artifact, file, hasSignature))
        return;
    if (hasSignature || !_client.acceptsUnsigned(artifact))
        throw Poco::Exception("Bad signature");
    _client.getLogger().warning("No signature for " + artifact.name);
}

void InstallManagerThreaded::installOne(const Artifact& artifact)
{
    Poco::Logger& logger = _client.getLogger();
    logger.debug("Starting install of: " + artifact.name);
    try
    {
        checkFileName(artifact.filename);
        if (_client.isInstalled(artifact))
        {
            _client.postNotification(new InstallFinishedNotification(artifact));
            return;
        }

        Json::Value answer;
        _client.getHttpClient().requestJson(answer, _client.getServerUri(),
                                            Poco::format("/apiv0/artifact/%d/sha1", artifact.id),
                                            "GET", "");
        if (!answer.isObject() || !answer.isMember("sha1") || !answer["sha1"].isString())
            throw Poco::ProtocolException("Invalid response from server", compactJson(answer));
        const std::string expected = answer["sha1"].asString();

        _client.postNotification(new InstallStartedNotification(artifact));
        ArtifactDownload download(_client.getDownloadDirectory());
        download.run(
            _client, artifact,
            [&](float percent)
            { _client.postNotification(new InstallProgressNotification(artifact, percent)); });
        // Exact: the server's form is lower case.
        if (download.getSha1() != expected)
            throw Poco::ProtocolException(Poco::format("Corrupted file, expected hash=%s, got %s",
                                                       expected, download.getSha1()));
        checkSignature(artifact, download.getFile().toString());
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

// Installs queued artifacts one after the other on a worker thread: asks for
// the checksum, downloads into a private folder, checks, and hands the file to
// the client to put in place, posting a notification at each step.
#pragma once

#include "Larder/Client/Activity.h"
#include "Larder/Client/InstallManager.h"

#include <Poco/Mutex.h>
#include <Poco/Thread.h>

#include <deque>

namespace Larder
{
namespace Client
{

class BaseClient;

class InstallManagerThreaded : public InstallManager
{
public:
    class ThreadManager
    {
    public:
        Poco::Thread& getThread() { return _thread; }

    private:
        Poco::Thread _thread{"LarderInstall"};
    };

    explicit InstallManagerThreaded(BaseClient& client);
    ~InstallManagerThreaded() override;

    void install(const Artifact& artifact) override;
    bool isRunning() const override;
    void start() override;
    void stop() override;
    void wait(long milliseconds) override;
    void wait() override;

    // Size of each read of a download.
    static constexpr std::streamsize ReadSize = 8192;
    static constexpr size_t MaxSignatureSize = 16 * 1024;

private:
    void run();
    void installOne(const Artifact& artifact);
    // Throws "Bad signature" unless the file's signature verifies, or the
    // server has none and the client accepts that.
    void checkSignature(const Artifact& artifact, const std::string& file);

    BaseClient& _client;
    ThreadManager _threadManager;
    std::deque<Artifact> _queue; // guarded by _queueMutex
    // Whether a worker takes from the queue; guarded by _queueMutex, so that an
    // artifact queued just as the worker finds the queue empty is never left behind.
    bool _workerActive = false;
    Poco::FastMutex _queueMutex;
    Activity<InstallManagerThreaded, ThreadManager> _activity;
};

} // namespace Client
} // namespace Larder

// Installs queued artifacts one after the other on a worker thread: asks for
// the checksum, downloads into a private folder, checks checksum and
// signature, and hands the file to the client to put in place, posting a
// notification at each step. A file already in place counts as installed
// only when it has the server's checksum.
#pragma once

#include "Larder/Client/InstallManager.h"
#include "Util/System/Activity.h"

#include <Poco/Mutex.h>
#include <Poco/Runnable.h>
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
    // The worker's thread: started again after the previous run is joined.
    class ThreadManager
    {
    public:
        ~ThreadManager();
        void startThread(Poco::Runnable& runnable);
        // Nothing when there is none to join, or when called on the worker itself.
        void joinThread();
        bool isWorkerThread() const;

    private:
        Poco::FastMutex _mutex; // guards starting and joining _thread, and _joinable
        Poco::Thread _thread{"LarderInstall"};
        bool _joinable = false;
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
    // How often wait looks whether the worker has ended.
    static constexpr long WaitPollMs = 10;

private:
    void run();
    void installOne(const Artifact& artifact);
    // A file at the install path counts only with the server's checksum.
    bool isInstalled(const Artifact& artifact, const std::string& sha1);

    BaseClient& _client;
    ThreadManager _threadManager;
    // Guards _queue. The worker stops itself on an empty queue under it, and
    // install restarts the worker under it, so an artifact queued just then
    // is still installed.
    Poco::FastMutex _queueMutex;
    std::deque<Artifact> _queue;
    Util::System::Activity<InstallManagerThreaded, ThreadManager> _activity;
};

} // namespace Client
} // namespace Larder

// A flow: a layout manager that owns the blocks it creates through the dynamic
// filter factory, also lays out blocks made elsewhere ("injected", not owned),
// and runs one worker thread that processes every block in topological order,
// pass after pass, no faster than a minimum period.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/FactoryResolver.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/Synchronizer.h"

#include "Util/System/Activity.h"
#include "Util/System/Registry.h"

#include <Poco/Runnable.h>
#include <Poco/ScopedLock.h>
#include <Poco/Thread.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Weft
{
namespace Core
{

class Filter;
class FlowManager;
class PinManager;

// Aligned to a cache line, so that no state of two flows shares one.
class WEFT_CORE_API __attribute__((aligned(64))) FilterManager : public LayoutManager
{
public:
    // Owns the worker thread. A finished worker is joined before the next
    // start, so the thread object can be used again.
    class WEFT_CORE_API ThreadManager
    {
    public:
        ThreadManager();
        ~ThreadManager();
        ThreadManager(const ThreadManager&) = delete;
        ThreadManager& operator=(const ThreadManager&) = delete;

        void startThread(Poco::Runnable& runnable);
        // Waits for the worker to end; nothing when there is none to join.
        void joinThread();
        bool isWorkerThread() const;

    private:
        // Guards _thread's start and join and _joinable; held while joining.
        std::mutex _mutex;
        Poco::Thread _thread;
        bool _joinable = false;
    };

    // The blocks of a flow by name: those handed in with injectFilter (not
    // owned) and those made by createFilter. A name is in at most one of them.
    class WEFT_CORE_API ManagedFilters
    {
    public:
        using Filters = Util::System::Registry<std::string, Filter, 0, Poco::NullMutex>;

        ManagedFilters();
        virtual ~ManagedFilters();

        Filters& injected() { return _injected; }
        const Filters& injected() const { return _injected; }
        Filters& created() { return _created; }
        const Filters& created() const { return _created; }

    private:
        Filters _injected;
        Filters _created;
    };

    // Stops a started flow for its lifetime and starts it again afterwards.
    // For threads other than the flow's worker.
    class WEFT_CORE_API ScopedStopper
    {
    public:
        explicit ScopedStopper(FilterManager& manager);
        ~ScopedStopper();
        ScopedStopper(const ScopedStopper&) = delete;
        ScopedStopper& operator=(const ScopedStopper&) = delete;

    private:
        FilterManager* _manager;
        bool _wasStarted;
    };

    explicit FilterManager(const std::string& name);
    // Stops the flow, leaves the injected blocks alive outside any layout and
    // destroys the created ones through the dynamic filter factory.
    ~FilterManager() override;

    FilterManager(const FilterManager&) = delete;
    FilterManager& operator=(const FilterManager&) = delete;

    // Poco::ExistsException when the name is taken in this flow; the factory's
    // Poco::NotFoundException when nothing makes that type.
    Filter& createFilter(const std::string& name, const std::string& type,
                         const std::string& componentName, const std::string& componentVersion,
                         FactoryResolver::VersionPolicy policy);
    // Lays out a block owned elsewhere. Poco::ExistsException when its name is taken.
    void injectFilter(Filter& filter);
    // Takes an injected block out again, unlinked; it is not deleted.
    void extractFilter(Filter& filter);
    void destroyFilter(std::string name);
    // The block moves to the end of its registry; its pins and links stay.
    void renameFilter(const std::string& oldName, const std::string& newName);

    Filter& getFilter(const std::string& name) const;
    bool hasFilter(const std::string& name) const;
    bool hasCreatedFilters() const;
    bool hasInjectedFilters() const;
    bool hasFilters() const;
    // The created blocks in creation order; injected ones are not listed.
    void enumerateFilters(std::vector<std::string>& names) const;

    // The shortest time, in milliseconds, from the start of one pass to the
    // start of the next. A new value applies from the end of the current pass.
    unsigned getMinPeriod() const { return _minPeriod.load(std::memory_order_relaxed); }
    void setMinPeriod(unsigned ms);

    // False makes every blocking input of this flow stop waiting.
    void enableBlocking(bool enable);

    // Whether the flow file writer saves this flow.
    bool getIsSerializable() const { return _isSerializable; }
    void setIsSerializable(bool isSerializable) { _isSerializable = isSerializable; }

    void start() override;
    // Ends the current pass and joins the worker. Called inside a pass of any
    // flow (a block or script asking to stop), it only marks the flow stopped;
    // the worker leaves after its pass, and a start() before then withdraws it.
    void stop() override;
    bool isStarted() const override;
    // How many times stop() had been called when the running pass began: a
    // block that finds it changed since its last pass knows the flow was
    // stopped in between, so that this is a new run. Only for the thread
    // running the pass; a stop during the pass counts from the next run on.
    std::uint64_t getStopCount() const { return _passStopRequests; }

    // One pass on the calling thread, only while the flow is stopped: false
    // when it is started. A block's exception reaches the caller.
    bool processOne();

    // For a block that waits within a pass of this flow: sleeps up to ms
    // milliseconds. False, at once or as soon as it comes, when a stop is
    // requested: one the worker has to act on, or a stop() since the pass began.
    bool sleepUnlessStopped(std::int64_t ms);

protected:
    friend class FlowManager;

    // The flow manager renames its flows.
    void setName(const std::string& name);

private:
    using Lock = std::lock_guard<std::mutex>;

    // The lock argument proves the caller holds _filtersMutex.
    bool isManaged(const std::string& name, const Lock& lock) const;
    // Registers filter under name in registry and in _names.
    void registerFilter(ManagedFilters::Filters& registry, const std::string& name, Filter* filter,
                        const Lock& lock);
    // Unregisters name from registry and from _names.
    void unregisterFilter(ManagedFilters::Filters& registry, const std::string& name,
                          const Lock& lock);
    void throwExists(const std::string& name) const;
    void doProcessOne(Poco::ScopedLock<Synchronizer>& lock);
    // Processes every laid-out pin manager once; current names the one running.
    void processNodes(PinManager*& current);
    void runActivity();
    // On the worker: log the failure and end the flow as stopped.
    void onBlockFailure(const std::string& failed, std::exception_ptr failure);
    void wakeWorker();
    void destroyCreated(const std::vector<ManagedFilters::Filters::Entry>& created);
    // stop(), then waits for the worker even inside a pass.
    void stopAndWait();

    bool _isSerializable = true;
    // Before the activity, which may still join through it while it goes.
    ThreadManager _threadManager;
    Util::System::Activity<FilterManager, ThreadManager> _activity;
    // Every lock of this class (and of its ThreadManager) is a plain,
    // non-recursive std::mutex held through Lock for a scope. Order:
    // _runStateMutex before _sleepMutex and the thread manager's; the
    // others are held alone.

    // Guards _filters and _names, nothing else. Taken after the run lock,
    // never before; no layout change or unlinking happens under it.
    mutable std::mutex _filtersMutex;
    ManagedFilters _filters;
    // Every block of both registries by name, kept in step with them: the
    // registries look names up one by one, and a flow of thousands of blocks
    // would compare each new name with all the others.
    std::unordered_map<std::string, Filter*> _names;
    std::atomic<unsigned> _minPeriod{0};

    // Guards the flow's name against a rename while the worker reports a failure.
    std::mutex _nameMutex;
    // Guards the step from running to stopped (and back) of the activity and
    // the synchronizer's enabled state, so start() and stop() are one step each.
    std::mutex _runStateMutex;
    // Guards nothing but the sleeps (the worker's, and a block's in
    // sleepUnlessStopped): stop() takes it before it wakes them, so the
    // wake-up cannot fall between test and sleep.
    std::mutex _sleepMutex;
    std::condition_variable _sleepCondition;
    // Counts the calls of stop(); the count at the start of the running pass
    // is written and read only by the thread running it.
    std::atomic<std::uint64_t> _stopRequests{0};
    std::uint64_t _passStopRequests = 0;
};

} // namespace Core
} // namespace Weft

#include "Weft/Core/FilterManager.h"

#include "Weft/Core/DynamicFilterFactory.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/FlowManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Weft.h"

#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"

#include <Poco/ErrorHandler.h>
#include <Poco/Exception.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <optional>
#include <thread>

namespace Weft
{
namespace Core
{

// ---------------------------------------------------------------- ThreadManager

FilterManager::ThreadManager::ThreadManager() = default;

FilterManager::ThreadManager::~ThreadManager()
{
    try
    {
        joinThread();
    }
    catch (...)
    {
        Weft::log().error() << "Could not join a flow's worker thread: "
                            << Util::System::describeException(std::current_exception());
    }
}

void FilterManager::ThreadManager::startThread(Poco::Runnable& runnable)
{
    joinThread();
    Lock lock(_mutex);
    _thread.start(runnable);
    _joinable = true;
}

void FilterManager::ThreadManager::joinThread()
{
    Lock lock(_mutex);
    if (!_joinable)
        return;
    _thread.join();
    _joinable = false;
}

bool FilterManager::ThreadManager::isWorkerThread() const
{
    return Poco::Thread::current() == &_thread;
}

// ---------------------------------------------------------------- ManagedFilters

FilterManager::ManagedFilters::ManagedFilters() = default;

FilterManager::ManagedFilters::~ManagedFilters() = default;

// ---------------------------------------------------------------- ScopedStopper

FilterManager::ScopedStopper::ScopedStopper(FilterManager& manager)
    : _manager(&manager), _wasStarted(manager.isStarted())
{
    if (_wasStarted)
        _manager->stop();
}

FilterManager::ScopedStopper::~ScopedStopper()
{
    if (!_wasStarted)
        return;
    try
    {
        _manager->start();
    }
    catch (...)
    {
        Weft::log().error() << "Could not restart flow '" << _manager->getName()
                            << "': " << Util::System::describeException(std::current_exception());
    }
}

// ---------------------------------------------------------------- FilterManager

FilterManager::FilterManager(const std::string& name)
    : LayoutManager(name), _activity(this, &FilterManager::runActivity, &_threadManager)
{
}

FilterManager::~FilterManager()
{
    try
    {
        stopAndWait();
    }
    catch (...)
    {
        Weft::log().error() << "Could not stop flow '" << getName()
                            << "': " << Util::System::describeException(std::current_exception());
    }

    std::vector<Filter*> injected;
    std::vector<ManagedFilters::Filters::Entry> created;
    {
        Lock lock(_filtersMutex);
        for (auto& entry : _filters.injected())
            injected.push_back(entry.second);
        created.assign(_filters.created().begin(), _filters.created().end());
        _filters.injected().clear();
        _filters.created().clear();
        _names.clear();
    }
    for (Filter* filter : injected)
        filter->detach();
    for (Filter* filter : injected)
        removeFromLayout(filter);
    destroyCreated(created);
}

void FilterManager::destroyCreated(const std::vector<ManagedFilters::Filters::Entry>& created)
{
    if (created.empty())
        return;
    FlowManager* flowManager = FlowManager::instancePtr();
    if (!flowManager)
    {
        Weft::log().error() << "Flow '" << getName() << "' outlives the flow manager; its "
                            << created.size() << " created blocks cannot be destroyed";
        return;
    }
    DynamicFilterFactory& factory = flowManager->getFilterFactory();
    for (const auto& entry : created)
    {
        try
        {
            factory.destroyInstance(entry.second);
        }
        catch (...)
        {
            Weft::log().error() << "Could not destroy block '" << entry.first << "' of flow '"
                                << getName() << "': "
                                << Util::System::describeException(std::current_exception());
        }
    }
}

bool FilterManager::isManaged(const std::string& name, const Lock&) const
{
    return _names.count(name) != 0;
}

void FilterManager::registerFilter(ManagedFilters::Filters& registry, const std::string& name,
                                   Filter* filter, const Lock&)
{
    // isManaged was asked under the same lock: name is in neither registry.
    _names.emplace(name, filter);
    try
    {
        registry.appendItem(name, filter);
    }
    catch (...)
    {
        _names.erase(name);
        throw;
    }
}

void FilterManager::unregisterFilter(ManagedFilters::Filters& registry, const std::string& name,
                                     const Lock&)
{
    registry.unregisterItem(name);
    _names.erase(name);
}

void FilterManager::throwExists(const std::string& name) const
{
    throw Poco::ExistsException("A filter named '" + name + "' is already managed by manager '" +
                                getName() + "'");
}

// The filters mutex guards the registries alone: nothing waits while holding
// it, so a block may look up its own flow from processData, holding the run
// lock, while another thread changes the blocks. Unlinking and layout changes
// wait for workers and happen outside it.

Filter& FilterManager::createFilter(const std::string& name, const std::string& type,
                                    const std::string& componentName,
                                    const std::string& componentVersion,
                                    FactoryResolver::VersionPolicy policy)
{
    {
        Lock lock(_filtersMutex);
        if (isManaged(name, lock))
            throwExists(name);
    }
    DynamicFilterFactory& factory = FlowManager::instance().getFilterFactory();
    Filter& filter = factory.createInstance(name, type, componentName, componentVersion, policy);
    bool laidOut = false;
    try
    {
        // Laid out first: a block found by its name is always in the flow.
        addToLayout(&filter);
        laidOut = true;
        Lock lock(_filtersMutex);
        // Another thread may have taken the name meanwhile.
        if (isManaged(name, lock))
            throwExists(name);
        registerFilter(_filters.created(), name, &filter, lock);
    }
    catch (...)
    {
        if (laidOut)
            removeFromLayout(&filter);
        factory.destroyInstance(&filter);
        throw;
    }
    return filter;
}

void FilterManager::injectFilter(Filter& filter)
{
    {
        Lock lock(_filtersMutex);
        if (isManaged(filter.getName(), lock))
            throwExists(filter.getName());
        registerFilter(_filters.injected(), filter.getName(), &filter, lock);
    }
    Util::System::ScopeExit unregister(
        [this, &filter]
        {
            Lock lock(_filtersMutex);
            unregisterFilter(_filters.injected(), filter.getName(), lock);
        });
    addToLayout(&filter);
    unregister.dismiss();
}

void FilterManager::extractFilter(Filter& filter)
{
    {
        Lock lock(_filtersMutex);
        ManagedFilters::Filters& injected = _filters.injected();
        auto it = injected.findKey(filter.getName());
        if (filter.getManager() != this || it == injected.end() || it->second != &filter)
            throw Poco::NotFoundException("The filter named '" + filter.getName() +
                                          "' was not injected in manager '" + getName() + "'");
        unregisterFilter(injected, filter.getName(), lock);
    }
    filter.detach();
    removeFromLayout(&filter);
}

void FilterManager::destroyFilter(std::string name)
{
    Filter* filter = nullptr;
    {
        Lock lock(_filtersMutex);
        ManagedFilters::Filters& created = _filters.created();
        auto it = created.findKey(name);
        if (it == created.end())
            throw Poco::NotFoundException("No filter named '" + name +
                                          "' was created by manager '" + getName() + "'");
        filter = it->second;
        unregisterFilter(created, name, lock);
    }
    filter->detach();
    removeFromLayout(filter);
    FlowManager::instance().getFilterFactory().destroyInstance(filter);
}

void FilterManager::renameFilter(const std::string& oldName, const std::string& newName)
{
    // The run lock before the filters mutex, as on the worker: the worker
    // names a block when it fails, and so do links to it from other flows.
    Synchronizer::DisablerLocker disabler(*getSynchronizer());
    Lock lock(_filtersMutex);
    if (isManaged(newName, lock))
        throwExists(newName);
    for (ManagedFilters::Filters* registry : {&_filters.created(), &_filters.injected()})
    {
        auto it = registry->findKey(oldName);
        if (it == registry->end())
            continue;
        Filter* filter = it->second;
        filter->setName(newName);
        unregisterFilter(*registry, oldName, lock);
        registerFilter(*registry, newName, filter, lock);
        return;
    }
    throw Poco::NotFoundException("No filter named '" + oldName + "' in manager '" + getName() +
                                  "'");
}

Filter& FilterManager::getFilter(const std::string& name) const
{
    Lock lock(_filtersMutex);
    auto it = _names.find(name);
    if (it != _names.end())
        return *it->second;
    throw Poco::NotFoundException("No filter named '" + name + "' in manager '" + getName() + "'");
}

bool FilterManager::hasFilter(const std::string& name) const
{
    Lock lock(_filtersMutex);
    return isManaged(name, lock);
}

bool FilterManager::hasCreatedFilters() const
{
    Lock lock(_filtersMutex);
    return !_filters.created().empty();
}

bool FilterManager::hasInjectedFilters() const
{
    Lock lock(_filtersMutex);
    return !_filters.injected().empty();
}

bool FilterManager::hasFilters() const
{
    Lock lock(_filtersMutex);
    return !_filters.created().empty() || !_filters.injected().empty();
}

void FilterManager::enumerateFilters(std::vector<std::string>& names) const
{
    Lock lock(_filtersMutex);
    _filters.created().enumerate(names);
}

void FilterManager::setMinPeriod(unsigned ms)
{
    // No run lock: a worker may set it while a disabler waits for that lock.
    _minPeriod.store(ms, std::memory_order_relaxed);
}

void FilterManager::enableBlocking(bool enable)
{
    if (enable)
        getSynchronizer()->enable();
    else
        getSynchronizer()->disable();
}

void FilterManager::setName(const std::string& name)
{
    // Not the disabler lock: the flow manager renames under its mutex, which
    // a block on this flow's worker may be waiting for.
    Lock lock(_nameMutex);
    NamedObject::setName(name);
}

void FilterManager::start()
{
    Lock lock(_runStateMutex);
    // A stop the worker has not acted on yet is withdrawn; the worker goes on.
    getSynchronizer()->enable();
    _activity.start();
}

void FilterManager::stop()
{
    {
        Lock lock(_runStateMutex);
        if (!_activity.isStopped())
            _activity.stop();
        ++_stopRequests;
        wakeWorker();
        // Releases a worker waiting in a blocking input.
        getSynchronizer()->disable();
    }
    // Inside a pass, of this flow or another, waiting could close a circle:
    // this flow's worker may wait behind a thread that waits for the flow
    // whose run lock the caller holds. The worker leaves after its pass.
    if (Synchronizer::isInPass() || _threadManager.isWorkerThread())
        return;
    _activity.wait();
}

void FilterManager::stopAndWait()
{
    stop();
    _activity.wait();
}

bool FilterManager::isStarted() const
{
    return _activity.isRunning();
}

bool FilterManager::processOne()
{
    if (isStarted())
        return false;
    Poco::ScopedLock<Synchronizer> lock(*getSynchronizer());
    doProcessOne(lock);
    return true;
}

void FilterManager::doProcessOne(Poco::ScopedLock<Synchronizer>&)
{
    PinManager* current = nullptr;
    processNodes(current);
}

namespace
{

// From this many blocks a flow's passes prefetch the blocks ahead and call
// each block's looked-up processData. Below it a pass's memory stays in the
// core's own caches, where both cost more than they spare: against the plain
// loop a worker with them was dearer at 10 blocks and no cheaper at 100,
// where the prefetch made it dearer up to 300 and cheaper from 500 on.
constexpr std::size_t kPrefetchFrom = 300;

} // namespace

// Inline, so that the worker's call each pass does not go through the
// library's symbol table.
__attribute__((always_inline)) inline void FilterManager::processNodes(PinManager*& current)
{
    _passStopRequests = _stopRequests.load();
    // By index: a block may change its own flow's layout from processData,
    // and the blocks after it then follow the new order, sorted at once.
    // The failing block is named only when one fails, not at every block.
    const SortedNodes& nodes = getPassOrder();
    const bool prefetches = nodes.size() >= kPrefetchFrom;
    const std::vector<NodeMemory>* memory = prefetches ? &getNodeMemory() : nullptr;
    const Process* processes = prefetches ? getNodeProcesses().data() : nullptr;
    const std::size_t prefetched = memory ? memory->size() : 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
    {
        if (__builtin_expect(!isOrderCurrent(), 0))
        {
            getPassOrder();
            if (i >= nodes.size())
                break;
        }
        PinManager* node = nodes[i];
        Process process = nullptr;
        if (prefetches)
        {
            // Two blocks ahead: in a flow of many blocks they have left the
            // nearest caches by the next pass.
            if (i + 2 < prefetched)
                for (const void* address : (*memory)[i + 2].addresses)
                    if (address)
                        __builtin_prefetch(address);
            // Only while the order is the one it was looked up for: a block
            // may also sort its flow's order itself.
            if (isNodeMemoryCurrent())
                process = processes[i];
        }
        try
        {
            if (process)
                process(node);
            else
                node->processData();
        }
        catch (...)
        {
            current = node;
            throw;
        }
    }
}

bool FilterManager::sleepUnlessStopped(std::int64_t ms)
{
    const bool worker = _threadManager.isWorkerThread();
    auto stopped = [this, worker]
    { return (worker && _activity.isStopped()) || _stopRequests.load() != _passStopRequests; };
    // In slices, as the deadline of a very long wait does not fit the clock's type.
    constexpr std::int64_t slice = 3600 * 1000;
    std::unique_lock<std::mutex> lock(_sleepMutex);
    for (std::int64_t remaining = ms; remaining > 0; remaining -= slice)
    {
        const std::int64_t wait = remaining < slice ? remaining : slice;
        if (_sleepCondition.wait_for(lock, std::chrono::milliseconds(wait), stopped))
            return false;
    }
    return !stopped();
}

void FilterManager::wakeWorker()
{
    {
        Lock lock(_sleepMutex);
    }
    _sleepCondition.notify_all();
}

namespace
{

// At period 0 the worker yields once in this many passes rather than after
// every pass: a yield is a system call that costs more than a short pass.
// A waiting disabler does not need it: the synchronizer's gate keeps the
// worker out from the end of the running pass.
constexpr unsigned kPassesPerYield = 1024;

} // namespace

void FilterManager::runActivity()
{
    using Clock = std::chrono::steady_clock;
    Synchronizer& synchronizer = *getSynchronizer();
    const Synchronizer::PassThread self = Synchronizer::currentThread();
    unsigned unpacedPasses = 0;
    // At period 0 the run lock is kept from one pass to the next while no
    // disabler asks for it: a disabler still waits only for the end of the
    // pass that runs when it asks, and the worker spares a lock and an unlock
    // a pass. It is let go before every wait and yield.
    std::optional<Synchronizer::ScopedPass> pass;

    while (!_activity.isStopped())
    {
        // The clock is read only when a period paces the flow.
        const bool paced = _minPeriod.load(std::memory_order_relaxed) != 0;
        const Clock::time_point passStart = paced ? Clock::now() : Clock::time_point();
        std::int64_t minPeriod = 0;
        std::exception_ptr failure;
        std::string failed;
        if (!pass)
            pass.emplace(synchronizer, self);
        PinManager* current = nullptr;
        try
        {
            processNodes(current);
        }
        catch (...)
        {
            // Named while the run lock still keeps the block alive.
            failure = std::current_exception();
            Lock nameLock(_nameMutex);
            failed = "Block '" + (current ? current->getName() : std::string()) + "' of flow '" +
                     getName() + "'";
        }
        minPeriod = _minPeriod.load(std::memory_order_relaxed);
        if (failure)
        {
            pass.reset();
            onBlockFailure(failed, failure);
            return;
        }

        if (minPeriod == 0)
        {
            if (++unpacedPasses == kPassesPerYield)
            {
                unpacedPasses = 0;
                pass.reset();
                std::this_thread::yield();
            }
            else if (synchronizer.isWanted())
                pass.reset();
            continue;
        }
        pass.reset();
        // A period set during an unpaced pass counts that pass as late.
        const std::int64_t elapsedMs =
            paced ? std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - passStart)
                        .count()
                  : minPeriod;
        const std::int64_t remaining = minPeriod - elapsedMs;
        if (remaining > 0)
        {
            std::unique_lock<std::mutex> lock(_sleepMutex);
            _sleepCondition.wait_for(lock, std::chrono::milliseconds(remaining),
                                     [this] { return _activity.isStopped(); });
        }
        else
        {
            // Never catches up: a late pass is followed by a zero sleep.
            std::this_thread::yield();
        }
    }
}

void FilterManager::onBlockFailure(const std::string& failed, std::exception_ptr failure)
{
    // The flow ends as if stopped and can be started again.
    {
        Lock lock(_runStateMutex);
        _activity.stop();
        getSynchronizer()->disable();
    }
    Weft::log().error() << failed
                        << " failed, the flow stops: " << Util::System::describeException(failure);
    try
    {
        std::rethrow_exception(failure);
    }
    catch (const Poco::Exception& e)
    {
        Poco::ErrorHandler::handle(e);
    }
    catch (const std::exception& e)
    {
        Poco::ErrorHandler::handle(e);
    }
    catch (...)
    {
        Poco::ErrorHandler::handle();
    }
}

} // namespace Core
} // namespace Weft

/*
 * Shares one sensor event sink among all registered blocks: the first block opens it and the last
 * one to leave closes it. New sensors come in through onSensorAdded(), which builds their display
 * name, stores it for later blocks and passes it to the present ones. _notifying keeps
 * registration and arrivals apart and is taken before _mutex, which guards the sink, the blocks
 * and the names and is not held while blocks are called.
 */
#include "Weft/Blocks/WindowsSensors/WindowsSensorManager.h"

#include "Weft/Blocks/WindowsSensors/FilterWindowsSensor.h"
#include "WindowsSensor/IioSensorService.h"
#include "WindowsSensor/WindowsSensorHandler.h"

using namespace WindowsSensor;

namespace
{

WindowsSensorManager::ServiceFactory& serviceFactory()
{
    static WindowsSensorManager::ServiceFactory factory;
    return factory;
}

Poco::FastMutex& serviceFactoryMutex()
{
    static Poco::FastMutex mutex;
    return mutex;
}

// The factory is copied under the lock and called after it, so a slow factory does not block
// setServiceFactory(), nor does one that calls it deadlock.
SensorService::Ptr makeService()
{
    WindowsSensorManager::ServiceFactory factory;
    {
        Poco::FastMutex::ScopedLock lock(serviceFactoryMutex());
        factory = serviceFactory();
    }
    if (factory)
        return factory();
    return SensorService::Ptr(new IioSensorService(IioSensorService::Options()));
}

} // namespace

WindowsSensorManager& WindowsSensorManager::instance()
{
    static Poco::AutoPtr<WindowsSensorManager> manager(new WindowsSensorManager);
    return *manager;
}

// Takes effect when the next first block opens a sink; a sink already open keeps its service. An
// empty factory brings back the IIO service.
void WindowsSensorManager::setServiceFactory(ServiceFactory factory)
{
    Poco::FastMutex::ScopedLock lock(serviceFactoryMutex());
    serviceFactory() = std::move(factory);
}

WindowsSensorManager::~WindowsSensorManager()
{
    if (_sink)
        _sink->shutdown();
}

void WindowsSensorManager::registerBlock(FilterWindowsSensor* block)
{
    // Held to the end, so an arrival on another thread cannot slip in between copying the names
    // and adding them. initialize() calls onSensorAdded() on this thread, which locks it again;
    // this works because Poco::Mutex is recursive.
    Poco::Mutex::ScopedLock notifying(_notifying);
    SensorManagerEventSink::Ptr opened;
    std::vector<std::string> names;
    {
        Poco::Mutex::ScopedLock lock(_mutex);
        const bool first = _blocks.empty();
        _blocks.insert(block);
        if (first)
        {
            _sink = new SensorManagerEventSink(this, makeService);
            // The creators must be in place before initialize(), since a sensor's handler is
            // chosen when it first enters.
            for (const auto& [type, creator] : supportedHandlerCreators())
                _sink->addHandlerCreator(type, creator);
            opened = _sink;
        }
        else
            names = _sensorNames;
    }
    for (unsigned i = 0; i < names.size(); ++i)
        block->addSensorEntry(names[i], i);
    // The sensors present now reach the block through onSensorAdded; without
    // a service there are none.
    if (opened)
        opened->initialize();
}

void WindowsSensorManager::unregisterBlock(FilterWindowsSensor* block)
{
    SensorManagerEventSink::Ptr closed;
    {
        // Waits for a notification in progress on another thread, so onSensorAdded() no longer
        // calls the block once this method has returned.
        Poco::Mutex::ScopedLock notifying(_notifying);
        Poco::Mutex::ScopedLock lock(_mutex);
        if (!_blocks.erase(block) || !_blocks.empty())
            return;
        closed.swap(_sink);
        // A later first block starts again from position 0.
        _sensorNames.clear();
    }
    // Outside the locks: an arrival being reported may need them.
    if (closed)
        closed->shutdown();
}

void WindowsSensorManager::onSensorAdded(unsigned index)
{
    Poco::Mutex::ScopedLock notifying(_notifying);
    SensorManagerEventSink::Ptr sink;
    {
        Poco::Mutex::ScopedLock lock(_mutex);
        sink = _sink;
    }
    SensorHandler* handler = sink ? sink->getHandler(sink->getSensorId(index)) : nullptr;
    if (!handler)
        return;
    const std::string* manufacturer = handler->getStringProperty(SENSOR_PROPERTY_MANUFACTURER);
    const std::string* friendlyName = handler->getStringProperty(SENSOR_PROPERTY_FRIENDLY_NAME);
    // Gives "Acme: Lid", for example. A missing part is left empty, but the separator stays.
    const std::string name = (manufacturer ? *manufacturer : std::string()) + ": " +
                             (friendlyName ? *friendlyName : std::string());
    std::set<FilterWindowsSensor*> blocks;
    {
        Poco::Mutex::ScopedLock lock(_mutex);
        _sensorNames.push_back(name);
        blocks = _blocks;
    }
    // The copy is used without _mutex, yet the blocks in it stay registered, because
    // unregisterBlock() has to wait for _notifying.
    for (FilterWindowsSensor* block : blocks)
        block->addSensorEntry(name, index);
}

// Returns null when no sink is open or the index is unknown. The sink owns the handler, so the
// pointer is for use only while a block is registered.
SensorHandler* WindowsSensorManager::getHandler(unsigned index) const
{
    Poco::Mutex::ScopedLock lock(_mutex);
    return _sink ? _sink->getHandler(_sink->getSensorId(index)) : nullptr;
}

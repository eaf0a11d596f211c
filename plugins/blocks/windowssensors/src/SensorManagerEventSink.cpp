/*
 * Keeps one handler per sensor id and announces each new sensor to the client by its position in
 * the id list. Sensors present at initialize() and later arrivals share one path, onSensorEnter(),
 * which finds or makes the handler and then attaches the sensor to it. _mutex guards the service,
 * creators, handlers and ids, and is released before a handler is attached or detached and before
 * the client is called.
 */
#include "WindowsSensor/SensorManagerEventSink.h"

namespace WindowsSensor
{

SensorManagerEventSink::SensorManagerEventSink(SensorManagerClient* client, ServiceFactory factory)
    : _client(client), _factory(std::move(factory)), _eventSink(new SensorEventSink(*this))
{
}

SensorManagerEventSink::~SensorManagerEventSink()
{
    // Handlers go first: each removes itself from its sensor.
    _handlers.clear();
}

// Replaces an earlier creator of the same type. Handlers already made are not changed, so creators
// have to be added before initialize().
void SensorManagerEventSink::addHandlerCreator(SensorType type, HandlerCreator creator)
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    _handlerCreators[type] = std::move(creator);
}

HRESULT SensorManagerEventSink::initialize()
{
    SensorService::Ptr service = _factory ? _factory() : SensorService::Ptr();
    if (!service)
        return E_FAIL;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _sensorManager = service;
    }
    // The sink is set before the sensors are listed, so one that arrives in between is not lost.
    // If it comes both ways, the lookup by id announces it once.
    const HRESULT result = service->setEventSink(this);
    if (!succeeded(result))
        return result;
    std::vector<Sensor::Ptr> sensors;
    if (!succeeded(service->getSensors(sensors)))
        return E_FAIL;
    for (Sensor::Ptr& sensor : sensors)
    {
        SensorState state = SENSOR_STATE_ERROR;
        // A sensor whose state cannot be read still enters; the one state that onSensorEnter()
        // refuses is access denied.
        if (!succeeded(sensor->getState(state)))
            state = SENSOR_STATE_ERROR;
        onSensorEnter(sensor.get(), state);
    }
    return S_OK;
}

HRESULT SensorManagerEventSink::shutdown()
{
    SensorService::Ptr service;
    std::vector<SensorHandler*> handlers;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        service = _sensorManager;
        for (auto& entry : _handlers)
            handlers.push_back(entry.second.get());
    }
    // Waits for an arrival being reported, which may need this thread's
    // callers' locks: none is held here.
    const HRESULT result = service ? service->setEventSink(nullptr) : S_OK;
    for (SensorHandler* handler : handlers)
        handler->detach();
    return result;
}

HRESULT SensorManagerEventSink::onSensorEnter(Sensor* sensor, SensorState state)
{
    if (!sensor)
        return E_POINTER;
    if (state == SENSOR_STATE_ACCESS_DENIED)
        return E_FAIL;
    SensorId id;
    HRESULT result = sensor->getId(id);
    if (!succeeded(result))
        return E_FAIL;
    SensorHandler* handler = nullptr;
    bool isNew = false;
    unsigned index = 0;
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        auto known = _handlers.find(id);
        if (known == _handlers.end())
        {
            // A sensor with an unreadable type still gets a handler, looked up under None, but the
            // failure is returned at the end.
            SensorType type = SensorType::None;
            result = sensor->getType(type);
            if (!succeeded(result))
                type = SensorType::None;
            auto creator = _handlerCreators.find(type);
            std::unique_ptr<SensorHandler> created = creator != _handlerCreators.end()
                                                         ? creator->second()
                                                         : std::make_unique<SensorHandler>();
            known = _handlers.emplace(id, std::move(created)).first;
            _sensorIds.push_back(id);
            isNew = true;
            // Ids are only appended, so a position stays valid: the first sensor gets 1 - 1 = 0.
            index = static_cast<unsigned>(_sensorIds.size() - 1);
        }
        handler = known->second.get();
    }
    // A sensor that returns gets its handler back, with its clients.
    handler->attach(id, sensor, _eventSink.get());
    // The client asks this object for the id and the handler, which locks _mutex again.
    // Poco::FastMutex is not recursive here, so a call under the lock could deadlock.
    if (isNew && _client)
        _client->onSensorAdded(index);
    return result;
}

SensorId SensorManagerEventSink::getSensorId(unsigned index) const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    return index < _sensorIds.size() ? _sensorIds[index] : SensorId();
}

SensorHandler* SensorManagerEventSink::getHandler(const SensorId& id) const
{
    Poco::FastMutex::ScopedLock lock(_mutex);
    auto found = _handlers.find(id);
    return found == _handlers.end() ? nullptr : found->second.get();
}

// Only detaches: the handler and its position stay, so the same id can return without a second
// announcement.
HRESULT SensorManagerEventSink::removeSensor(const SensorId& id)
{
    SensorHandler* handler = getHandler(id);
    if (!handler)
        return HRESULT_ERROR_NOT_FOUND;
    handler->detach();
    return S_OK;
}

} // namespace WindowsSensor

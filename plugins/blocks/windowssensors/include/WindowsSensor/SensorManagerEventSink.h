// One connection to the sensor service: one handler per sensor identifier
// ever reported, the identifiers in the order of their first report, and
// the routing of the service's callbacks to those handlers.
//
// Locking: _mutex guards the service, the handlers and the identifiers; it
// is never held while a handler or the client runs. Handlers live as long
// as the connection.
#pragma once

#include "WindowsSensor/SensorEventSink.h"
#include "WindowsSensor/SensorHandler.h"
#include "WindowsSensor/SensorManagerClient.h"
#include "WindowsSensor/SensorService.h"
#include "WindowsSensor/WindowsSensorHandler.h"

#include <Poco/Mutex.h>
#include <Poco/RefCountedObject.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace WindowsSensor
{

class SensorManagerEventSink : public SensorManagerEvents, public Poco::RefCountedObject
{
public:
    using Ptr = Poco::AutoPtr<SensorManagerEventSink>;
    // Makes the service to connect to; null when there is none.
    using ServiceFactory = std::function<SensorService::Ptr()>;

    SensorManagerEventSink(SensorManagerClient* client, ServiceFactory factory);

    void addHandlerCreator(SensorType type, HandlerCreator creator);

    // Connects and reports the sensors present now; E_FAIL without a service.
    HRESULT initialize();
    // Stops the arrivals and detaches every handler.
    HRESULT shutdown();

    HRESULT onSensorEnter(Sensor* sensor, SensorState state) override;

    // The identifier at a list position; empty outside the list.
    SensorId getSensorId(unsigned index) const;
    // Null when the identifier was never reported.
    SensorHandler* getHandler(const SensorId& id) const;
    HRESULT removeSensor(const SensorId& id);

protected:
    ~SensorManagerEventSink() override;

private:
    SensorManagerClient* const _client;
    const ServiceFactory _factory;
    SensorEventSink::Ptr _eventSink;

    mutable Poco::FastMutex _mutex;
    SensorService::Ptr _sensorManager;
    std::map<SensorId, std::unique_ptr<SensorHandler>> _handlers;
    std::vector<SensorId> _sensorIds;
    std::map<SensorType, HandlerCreator> _handlerCreators;
};

} // namespace WindowsSensor

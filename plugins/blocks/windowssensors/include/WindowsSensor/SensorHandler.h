// One sensor of the sensor service, for the blocks: its subscribed clients,
// its descriptive texts and settings (cached), and data events asked for
// only while a client is subscribed. This generic handler serves sensors of
// types without data conversion; WindowsSensorHandler adds it per type.
//
// Locking: _mutex guards the clients, the caches, the sensor and the event
// wish. It is held while reports and events are handed to the clients, so a
// client's onSensorData must not add or remove clients; once removeClient
// returns, the client gets nothing more.
#pragma once

#include "WindowsSensor/SensorClient.h"
#include "WindowsSensor/SensorService.h"

#include <Poco/Mutex.h>

#include <map>
#include <set>
#include <string>

namespace WindowsSensor
{

class SensorHandler
{
public:
    SensorHandler() = default;
    SensorHandler(const SensorHandler&) = delete;
    SensorHandler& operator=(const SensorHandler&) = delete;
    virtual ~SensorHandler();

    virtual void detach();
    virtual void attach(const SensorId& id, Sensor* sensor, SensorEvents* sink);

    virtual SensorType getHandledType() const { return SensorType::None; }
    virtual bool hasEventColumn() const { return false; }
    // Null when the sensor has no such text; the pointer stays valid for the
    // handler's life.
    virtual const std::string* getStringProperty(PropertyKey key);
    // Null when not available; valid until the next read of the same key.
    virtual const double* getNumberProperty(PropertyKey key);
    virtual SensorType getSensorType();
    virtual std::string getSensorTypeName();
    virtual HRESULT setNumberProperty(PropertyKey key, double value);
    virtual HRESULT onDataUpdated(const DataReport* report);
    virtual HRESULT onEvent(SensorEvent event, const PropertyValues* data);

    void addClient(SensorClient* client);
    void removeClient(SensorClient* client);
    HRESULT setDataEventsEnabled(bool enabled);
    void publish(int count, const double* values);
    void notifyEventFlags(unsigned flags);

    const SensorId& getId() const { return _id; }

protected:
    virtual HRESULT subscribeData();

    // The sensor held, or null; shared so that a detach meanwhile does not pull it away.
    Sensor::Ptr sensor() const;
    // Stores a number in the cache and hands out its place.
    const double* cacheNumber(PropertyKey key, double value);
    // Sets the property container on the sensor; on S_FALSE the key's own result.
    HRESULT applyProperty(PropertyKey key, const PropertyValue& value);

private:
    HRESULT setDataEventsEnabledLocked(bool enabled);
    HRESULT stateChangesOnly(Sensor& sensor);

    mutable Poco::Mutex _mutex;
    SensorId _id;
    Sensor::Ptr _sensor;
    bool _dataEventsEnabled = false;
    std::set<SensorClient*> _clients;
    std::map<PropertyKey, std::string> _textCache;
    std::map<PropertyKey, double> _numberCache;
    SensorType _sensorType = SensorType::None;
};

} // namespace WindowsSensor

// The process's one sensor manager: while blocks exist it holds the
// connection to the sensor service, names each sensor as it is first
// reported and tells every block of it.
//
// Locking: _mutex guards the connection, the blocks and the names, and is
// never held while a block or the connection runs. _notifying is held while
// blocks are told of sensors, so that they learn of sensors in list order
// and an unregistered block is told nothing more.
#pragma once

#include "WindowsSensor/SensorManagerClient.h"
#include "WindowsSensor/SensorManagerEventSink.h"

#include <Poco/Mutex.h>
#include <Poco/RefCountedObject.h>

#include <set>
#include <string>
#include <vector>

class FilterWindowsSensor;

class WindowsSensorManager : public WindowsSensor::SensorManagerClient,
                             public Poco::RefCountedObject
{
public:
    using ServiceFactory = WindowsSensor::SensorManagerEventSink::ServiceFactory;

    // Created on first use.
    static WindowsSensorManager& instance();
    // Where later connections take their service from; null restores the
    // IIO devices of the system.
    static void setServiceFactory(ServiceFactory factory);

    void registerBlock(FilterWindowsSensor* block);
    void unregisterBlock(FilterWindowsSensor* block);

    void onSensorAdded(unsigned index) override;

    // The handler of the sensor at a list position; null when there is none.
    WindowsSensor::SensorHandler* getHandler(unsigned index) const;

protected:
    ~WindowsSensorManager() override;

private:
    WindowsSensorManager() = default;

    mutable Poco::Mutex _mutex;
    WindowsSensor::SensorManagerEventSink::Ptr _sink;
    std::set<FilterWindowsSensor*> _blocks;
    std::vector<std::string> _sensorNames;

    Poco::Mutex _notifying;
};

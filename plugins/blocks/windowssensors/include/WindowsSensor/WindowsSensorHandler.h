// The handler of one supported sensor type: it turns the type's reports into
// lists of numbers (the time stamp last, in seconds on the engine's time
// base) and reads and writes the type's change sensitivity. Instances:
// Accelerometer3D (with the shake event column), Gyrometer3D, Compass3D,
// Inclinometer3D, AggregatedDeviceOrientation, and Custom below.
#pragma once

#include "WindowsSensor/SensorHandler.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace WindowsSensor
{

template <SensorType Type> class WindowsSensorHandler : public SensorHandler
{
public:
    SensorType getHandledType() const override { return Type; }
    bool hasEventColumn() const override { return Type == SensorType::Accelerometer3D; }
    const double* getNumberProperty(PropertyKey key) override;
    HRESULT setNumberProperty(PropertyKey key, double value) override;
    HRESULT onDataUpdated(const DataReport* report) override;
    HRESULT onEvent(SensorEvent event, const PropertyValues* data) override;

protected:
    HRESULT subscribeData() override;
};

// Custom sensors: three values and a 16-bit millisecond counter for the
// descriptions "CVX01" to "CVX03", nine values and the counter otherwise.
template <> class WindowsSensorHandler<SensorType::Custom> : public SensorHandler
{
public:
    SensorType getHandledType() const override { return SensorType::Custom; }
    void attach(const SensorId& id, Sensor* sensor, SensorEvents* sink) override;
    HRESULT onDataUpdated(const DataReport* report) override;

private:
    // Written by attach and by reports, which the service never runs at once.
    std::string _description;
    double _lastCounter = 0;
    int _wraps = 0;
};

using HandlerCreator = std::function<std::unique_ptr<SensorHandler>()>;
// One creator per supported type.
const std::map<SensorType, HandlerCreator>& supportedHandlerCreators();

extern template class WindowsSensorHandler<SensorType::Accelerometer3D>;
extern template class WindowsSensorHandler<SensorType::Gyrometer3D>;
extern template class WindowsSensorHandler<SensorType::Compass3D>;
extern template class WindowsSensorHandler<SensorType::Inclinometer3D>;
extern template class WindowsSensorHandler<SensorType::AggregatedDeviceOrientation>;

} // namespace WindowsSensor

// What a sensor handler delivers its reports and events to.
#pragma once

namespace WindowsSensor
{

class SensorClient
{
public:
    virtual ~SensorClient() = default;
    // One report: count numbers, the last the time stamp in seconds.
    virtual void onSensorData(int /*count*/, const double* /*values*/) {}
    // Sensor events since; bit 0 is a shake.
    virtual void onSensorEvent(unsigned /*flags*/) {}
};

} // namespace WindowsSensor

// How the connection to the sensor service tells of a sensor reported for
// the first time.
#pragma once

namespace WindowsSensor
{

class SensorManagerClient
{
public:
    virtual ~SensorManagerClient() = default;
    // index: the sensor's position in the connection's list.
    virtual void onSensorAdded(unsigned /*index*/) {}
};

} // namespace WindowsSensor

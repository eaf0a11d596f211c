// The auxiliary sensor designer's default implementation: a driver of a
// magnetometer on the hub's auxiliary I2C bus, run as a periodic task.
#pragma once

#include <string>

namespace Hub
{

const std::string& getAuxiliarySensorSample();

} // namespace Hub

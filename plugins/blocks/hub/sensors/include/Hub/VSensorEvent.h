// A sensor event in the firmware's fixed-point form, as the "sensorHandle"
// pin carries it to the designer blocks.
#pragma once

#include "Hub/PinTypes.h"
#include "Hub/sensor_types.h"

namespace Hub
{

// Fills target from event by its sensor type. Poco::InvalidArgumentException
// for types no sensor block has; Poco::NotImplementedException above 63.
void VSensorEvent(BlockSensorEvent& target, const SensorEvent& event);

} // namespace Hub

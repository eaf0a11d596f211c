// The C++ side of the sensor type catalogue: display names and typed reads
// of an event's payload.
#pragma once

#include "Hub/sensor_types.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <type_traits>

static_assert(sizeof(SensorEvent) == 80, "a sensor event is 80 bytes");
static_assert(sizeof(SensorVector3Payload) == 25, "vector payload without gaps");
static_assert(sizeof(SensorQuaternionPayload) == 21, "quaternion payload without gaps");
static_assert(sizeof(SensorScalarPayload) == 4, "scalar payload without gaps");

namespace Hub
{

inline std::uint32_t sensorId(std::uint32_t type)
{
    return type & SENSOR_ID_MASK;
}

inline bool isWakeUp(std::uint32_t type)
{
    return (type & SENSOR_WAKE_UP_FLAG) != 0;
}

// "Significant Motion Detector" for 17, "Linear Acceleration" for 10,
// "Unknown" for types without a short name.
std::string sensorDisplayName(std::int32_t type);

// The payload read through one of the views.
template <class View> View payloadView(const SensorEvent& event)
{
    static_assert(std::is_trivially_copyable<View>::value && sizeof(View) <= SENSOR_PAYLOAD_SIZE,
                  "a payload view");
    View view;
    std::memcpy(&view, event.payload, sizeof view);
    return view;
}

} // namespace Hub

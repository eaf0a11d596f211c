// The data types of the pins that join a device block and its sensor blocks.
// Their names carry the plug-in's pin type suffix (chip and version), so the
// engine refuses links between blocks of different device plug-ins.
#pragma once

#include "Hub/PluginConfig.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#define HUB_PIN_TYPE_JOIN2(name, suffix) name##_##suffix
#define HUB_PIN_TYPE_JOIN(name, suffix) HUB_PIN_TYPE_JOIN2(name, suffix)
#define HUB_PIN_TYPE(name) HUB_PIN_TYPE_JOIN(name, HUB_PIN_TYPE_SUFFIX)

// "deviceHandle": carries no value; the link alone tells a sensor block its device.
struct HUB_PIN_TYPE(BlockDeviceHandle)
{
};

// "sensorHandle": one event in the firmware's own form; only the first size
// bytes of data are significant, and only they are copied.
struct HUB_PIN_TYPE(BlockSensorEvent)
{
    HUB_PIN_TYPE(BlockSensorEvent)() = default;
    HUB_PIN_TYPE(BlockSensorEvent)(const HUB_PIN_TYPE(BlockSensorEvent) & other) { *this = other; }
    HUB_PIN_TYPE(BlockSensorEvent) & operator=(const HUB_PIN_TYPE(BlockSensorEvent) & other)
    {
        sensorType = other.sensorType;
        size = std::min<std::uint16_t>(other.size, sizeof data);
        std::memcpy(data, other.data, size);
        return *this;
    }

    // length is kept at 64 or below by the callers; more is cut.
    void setData(const void* bytes, std::uint16_t length)
    {
        size = std::min<std::uint16_t>(length, sizeof data);
        std::memcpy(data, bytes, size);
    }

    std::uint32_t sensorType = 0;
    std::uint16_t size = 0;
    std::uint8_t data[64] = {};
};

namespace Hub
{
using BlockDeviceHandle = ::HUB_PIN_TYPE(BlockDeviceHandle);
using BlockSensorEvent = ::HUB_PIN_TYPE(BlockSensorEvent);
} // namespace Hub

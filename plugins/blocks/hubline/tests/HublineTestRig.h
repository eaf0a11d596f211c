// The driver on the fake hub over the in-process link, on simulated time,
// with the sensor events it delivers and the driver log kept.
#pragma once

#include "DeviceIOTest/SimulatedTime.h"
#include "HubFake/DriverLog.h"
#include "HublineFake/FakeHub.h"
#include "HublineFake/InProcessLink.h"

#include "Hubline/DeviceHubline.h"

#include <cstring>
#include <string>
#include <vector>

namespace HublineTest
{

// Going through unsigned char lets a test write values such as 0xF8 directly, and zero bytes stay
// in the string as data.
inline std::string bytes(std::initializer_list<int> values)
{
    std::string out;
    for (int v : values)
        out += static_cast<char>(static_cast<unsigned char>(v));
    return out;
}

struct DriverRig
{
    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log{5};
    HublineFake::FakeHub hub;
    // The link keeps a reference to the hub, so the hub has to be declared above it.
    HublineFake::InProcessLink link{hub};
    std::vector<SensorEvent> events;
    DeviceHubline driver;

    DriverRig()
    {
        device_event_cb sink{&DriverRig::onEvent, this};
        DeviceHubline_link description = link.getLink();
        // The callbacks get the addresses of this rig and of its link as user pointers, so the rig
        // must stay in place while the driver is in use.
        DeviceHubline_init(&driver, &sink, &description, &link);
    }

    static void onEvent(const SensorEvent* event, void* user)
    {
        static_cast<DriverRig*>(user)->events.push_back(*event);
    }

    // Counts log lines, not occurrences: a line holding the text twice adds one.
    int count(const std::string& text) const
    {
        int n = 0;
        for (const auto& line : log.lines())
            n += line.find(text) != std::string::npos;
        return n;
    }
};

inline float floatAt(const SensorEvent& event, int offset)
{
    float value;
    // The offset is in bytes, so the second float is at 4; copying avoids an unaligned read.
    std::memcpy(&value, event.payload + offset, sizeof(value));
    return value;
}

inline std::int32_t intAt(const SensorEvent& event, int offset)
{
    std::int32_t value;
    std::memcpy(&value, event.payload + offset, sizeof(value));
    return value;
}

} // namespace HublineTest

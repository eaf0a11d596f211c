#include "Hub/VSensorEvent.h"

#include "Hub/byte_order.h"

#include <Poco/Exception.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>

namespace Hub
{

namespace
{

std::int32_t q16(float value)
{
    return hub_fixed_from_real(value, HUB_Q16_ONE, 0);
}

std::int32_t q30(float value)
{
    return hub_fixed_from_real(value, HUB_Q30_ONE, 0);
}

// Reads and writes of the payload and the target, word by word, little-endian.
class Writer
{
public:
    Writer(BlockSensorEvent& target, const SensorEvent& event) : _target(target), _event(event) {}

    std::uint32_t word(int index) const { return hub_get_u32_le(_event.payload + 4 * index); }
    float real(int index) const { return hub_get_f32_le(_event.payload + 4 * index); }

    // Declares the size; the bytes a row does not write are zero.
    void begin(std::uint16_t size)
    {
        _target.size = size;
        std::memset(_target.data, 0, size);
        _next = 0;
    }
    void put(std::uint32_t value)
    {
        hub_put_u32_le(_target.data + _next, value);
        _next += 4;
    }
    void putSigned(std::int32_t value) { put(static_cast<std::uint32_t>(value)); }
    void copyBytes(int from, int count)
    {
        std::memcpy(_target.data + from, _event.payload + from, static_cast<std::size_t>(count));
    }

private:
    BlockSensorEvent& _target;
    const SensorEvent& _event;
    int _next = 0;
};

// Activity codes: 0 to limit stay, -1 to -limit become 128 + |code|, others their low byte.
std::uint32_t activityCode(std::uint32_t word, std::int32_t limit)
{
    const std::int32_t code = static_cast<std::int32_t>(word);
    if (code >= 0 && code <= limit)
        return static_cast<std::uint32_t>(code);
    if (code < 0 && code >= -limit)
        return static_cast<std::uint32_t>(128 - code);
    return word & 0xFF;
}

} // namespace

void VSensorEvent(BlockSensorEvent& target, const SensorEvent& event)
{
    target.sensorType = event.sensorType;
    target.size = 0;
    Writer out(target, event);
    const std::uint32_t type = event.sensorType & SENSOR_ID_MASK;
    switch (type)
    {
    case 1:
    case 2:
    case 3:
    case 4:
    case 9:
    case 10:
        out.begin(12);
        for (int i = 0; i < 3; ++i)
            out.putSigned(q16(out.real(i)));
        return;
    case 14:
    case 16:
        out.begin(24);
        for (int i = 0; i < 6; ++i)
            out.putSigned(q16(out.real(i)));
        return;
    case 11:
    case 15:
    case 20:
    case 29:
        out.begin(20);
        for (int i = 0; i < 4; ++i)
            out.putSigned(q30(out.real(i)));
        out.putSigned(q16(out.real(4)));
        return;
    case 5:
    case 6:
    case 8:
    case 19:
        out.begin(4);
        out.put(out.word(0));
        return;
    case 7:
    case 12:
    case 13:
        out.begin(4);
        out.putSigned(q16(out.real(0)));
        return;
    case 21:
        out.begin(8);
        out.putSigned(q16(out.real(0)));
        out.copyBytes(4, 2);
        return;
    case 26:
        out.begin(4);
        out.put(activityCode(out.word(0), 6));
        return;
    case 42:
        out.begin(4);
        out.put(activityCode(out.word(0), 7));
        return;
    case 32:
    case 33:
    case 34:
    case 45:
        out.begin(16);
        for (int i = 0; i < 4; ++i)
            out.put(out.word(i));
        return;
    case 35:
        out.begin(16);
        out.put(out.word(0));
        return;
    case 39:
    case 44:
    case 46:
        out.begin(8);
        out.put(out.word(0));
        out.put(out.word(1));
        return;
    case 40:
        out.begin(10);
        out.put(out.word(0));
        out.put(out.word(1));
        out.copyBytes(8, 2);
        return;
    case 41:
        out.begin(28);
        out.copyBytes(0, 28);
        return;
    case 43:
        out.begin(44);
        out.copyBytes(0, 44);
        return;
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        out.begin(64);
        out.copyBytes(0, 64);
        return;
    case 17:
    case 18:
    case 22:
    case 23:
    case 24:
    case 25:
    case 28:
    case 47:
    case 48:
        return;
    case 0:
    case 27:
    case 30:
    case 31:
    case 36:
    case 37:
    case 38:
    case 57:
    case 58:
    case 59:
    case 60:
    case 61:
    case 62:
    case 63:
        throw Poco::InvalidArgumentException("Sensor type " + std::to_string(event.sensorType) +
                                             " explicitly not supported in VSensorEvent()");
    default:
        throw Poco::NotImplementedException("Missing case for sensor type " +
                                            std::to_string(event.sensorType) +
                                            " in VSensorEvent()");
    }
}

} // namespace Hub

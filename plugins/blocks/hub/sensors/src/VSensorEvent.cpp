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
    switch (sensor_type_layout(event.sensorType))
    {
    case SENSOR_LAYOUT_ACCELERATION:
    case SENSOR_LAYOUT_VECTOR3_BIAS:
    case SENSOR_LAYOUT_ORIENTATION:
        out.begin(12);
        for (int i = 0; i < 3; ++i)
            out.putSigned(q16(out.real(i)));
        return;
    case SENSOR_LAYOUT_UNCALIBRATED:
        out.begin(24);
        for (int i = 0; i < 6; ++i)
            out.putSigned(q16(out.real(i)));
        return;
    case SENSOR_LAYOUT_ROTATION:
    case SENSOR_LAYOUT_GAME_ROTATION:
    case SENSOR_LAYOUT_ACC_ROTATION:
        out.begin(20);
        for (int i = 0; i < 4; ++i)
            out.putSigned(q30(out.real(i)));
        out.putSigned(q16(out.real(4)));
        return;
    case SENSOR_LAYOUT_WORD:
    case SENSOR_LAYOUT_PROXIMITY:
    case SENSOR_LAYOUT_STEP_COUNTER:
        out.begin(4);
        out.put(out.word(0));
        return;
    case SENSOR_LAYOUT_TEMPERATURE:
    case SENSOR_LAYOUT_HUMIDITY:
    case SENSOR_LAYOUT_AMBIENT_TEMPERATURE:
        out.begin(4);
        out.putSigned(q16(out.real(0)));
        return;
    case SENSOR_LAYOUT_HEART_RATE:
        out.begin(8);
        out.putSigned(q16(out.real(0)));
        out.copyBytes(4, 2);
        return;
    case SENSOR_LAYOUT_ACTIVITY:
        out.begin(4);
        out.put(activityCode(out.word(0), 6));
        return;
    case SENSOR_LAYOUT_ACTIVITY_EXTENDED:
        out.begin(4);
        out.put(activityCode(out.word(0), 7));
        return;
    case SENSOR_LAYOUT_RAW_VECTOR3:
    case SENSOR_LAYOUT_ENERGY_EXPENDITURE:
        out.begin(16);
        for (int i = 0; i < 4; ++i)
            out.put(out.word(i));
        return;
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
        out.begin(16);
        out.put(out.word(0));
        return;
    case SENSOR_LAYOUT_TWO_WORDS:
        out.begin(8);
        out.put(out.word(0));
        out.put(out.word(1));
        return;
    case SENSOR_LAYOUT_HRV:
        out.begin(10);
        out.put(out.word(0));
        out.put(out.word(1));
        out.copyBytes(8, 2);
        return;
    case SENSOR_LAYOUT_SLEEP_ANALYSIS:
        out.begin(28);
        out.copyBytes(0, 28);
        return;
    case SENSOR_LAYOUT_ACTIVITY_STATISTICS:
        out.begin(44);
        out.copyBytes(0, 44);
        return;
    case SENSOR_LAYOUT_CUSTOM:
        out.begin(64);
        out.copyBytes(0, 64);
        return;
    case SENSOR_LAYOUT_TRIGGER:
    case SENSOR_LAYOUT_GESTURE:
    case SENSOR_LAYOUT_MOTION_GESTURE:
        return;
    case SENSOR_LAYOUT_RESERVED:
    case SENSOR_LAYOUT_UNSUPPORTED:
    case SENSOR_LAYOUT_EIS:
    case SENSOR_LAYOUT_OIS:
    case SENSOR_LAYOUT_XT_IMU:
    case SENSOR_LAYOUT_WOM:
    case SENSOR_LAYOUT_SEDENTARY_REMIND:
    case SENSOR_LAYOUT_HIGH_RATE_GYRO:
        throw Poco::InvalidArgumentException("Sensor type " + std::to_string(event.sensorType) +
                                             " explicitly not supported in VSensorEvent()");
    case SENSOR_LAYOUT_NONE:
    case SENSOR_LAYOUT_OIS_1:
        break;
    }
    throw Poco::NotImplementedException("Missing case for sensor type " +
                                        std::to_string(event.sensorType) + " in VSensorEvent()");
}

} // namespace Hub

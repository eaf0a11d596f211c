// Sensor blocks whose event is a row of values of one type from payload
// offset 0 (one value, the four floats of a quaternion, two or four signed
// words, a 64-bit count): "data" is 1 x N.
#pragma once

#include "Hub/BlockSensor.h"
#include "Hub/SensorCatalogue.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace Hub
{

template <std::uint32_t SensorId, class T> class BlockSensorMatrixImpl : public BlockSensor
{
public:
    using Value = std::remove_all_extents_t<T>;
    static constexpr int sColumns = std::is_array<T>::value ? int(std::extent<T>::value) : 1;
    static_assert(std::rank<T>::value <= 1 && sizeof(Value) * sColumns <= SENSOR_PAYLOAD_SIZE,
                  "a row of values within the payload");
    static_assert(std::is_arithmetic<Value>::value, "numbers");

    explicit BlockSensorMatrixImpl(const std::string& name) : BlockSensor(name), _data("data", this)
    {
        _data.data() = CvxMatrixXd::Zero(1, sColumns);
    }
    ~BlockSensorMatrixImpl() override { detachFromDevice(); }

    std::uint32_t getSensorType() const override { return SensorId; }

    void processSensorEvent(const SensorEvent& event) override
    {
        CvxMatrixXd& data = _data.data();
        data.resize(1, sColumns);
        for (int i = 0; i < sColumns; ++i)
        {
            Value value;
            std::memcpy(&value, event.payload + sizeof(Value) * std::size_t(i), sizeof value);
            data(0, i) = static_cast<double>(value);
        }
        _data.flush(eventTime(event));
    }

protected:
    Weft::Core::OutputPin<CvxMatrixXd> _data;
};

// A rotation vector: the quaternion, then its heading accuracy.
template <std::uint32_t SensorId>
class BlockSensorHeadingImpl : public BlockSensorMatrixImpl<SensorId, float[4]>
{
public:
    explicit BlockSensorHeadingImpl(const std::string& name)
        : BlockSensorMatrixImpl<SensorId, float[4]>(name), _headingAccuracy("headingAccuracy", this)
    {
        _headingAccuracy.data() = CvxMatrixXd::Zero(1, 1);
    }
    ~BlockSensorHeadingImpl() override { this->detachFromDevice(); }

    void processSensorEvent(const SensorEvent& event) override
    {
        BlockSensorMatrixImpl<SensorId, float[4]>::processSensorEvent(event);
        _headingAccuracy.data().resize(1, 1);
        _headingAccuracy.data()(0, 0) = payloadView<SensorQuaternionPayload>(event).headingAccuracy;
        _headingAccuracy.flush(this->eventTime(event));
    }

private:
    Weft::Core::OutputPin<CvxMatrixXd> _headingAccuracy;
};

} // namespace Hub

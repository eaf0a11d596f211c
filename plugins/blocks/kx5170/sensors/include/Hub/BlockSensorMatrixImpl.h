// Sensor blocks whose event is one value (unsigned, signed or float) or the
// four floats of a quaternion: "data" is 1 x 1 or 1 x 4.
#pragma once

#include "Hub/BlockSensor.h"
#include "Hub/SensorCatalogue.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <type_traits>

namespace Hub
{

// A sensor block for one sensor id. T selects the shape of "data" and the payload field it is read
// from; the event itself is not checked against T, so the two must be paired correctly where a
// leaf is declared.
template <std::uint32_t SensorId, class T> class BlockSensorMatrixImpl : public BlockSensor
{
public:
    // float[4] serves only as a marker for the quaternion case; no member has that type.
    static constexpr bool sQuaternion = std::is_same<T, float[4]>::value;
    static_assert(sQuaternion || std::is_same<T, unsigned int>::value ||
                      std::is_same<T, int>::value || std::is_same<T, float>::value,
                  "a payload of one value or a quaternion");

    explicit BlockSensorMatrixImpl(const std::string& name) : BlockSensor(name), _data("data", this)
    {
        // Gives the pin its final shape, filled with zeros, before the first event arrives.
        _data.data() = CvxMatrixXd::Zero(1, sQuaternion ? 4 : 1);
    }
    // Detaches while _data still exists, so the device block no longer has this block registered
    // when its members go.
    ~BlockSensorMatrixImpl() override { detachFromDevice(); }

    std::uint32_t getSensorType() const override { return SensorId; }

    void processSensorEvent(const SensorEvent& event) override
    {
        CvxMatrixXd& data = _data.data();
        if constexpr (sQuaternion)
        {
            const auto payload = payloadView<SensorQuaternionPayload>(event);
            data.resize(1, 4);
            data << payload.quat[0], payload.quat[1], payload.quat[2], payload.quat[3];
        }
        else
        {
            // The same payload is read as u, s or f depending on T alone.
            const SensorScalarValue value = payloadView<SensorScalarPayload>(event).value;
            data.resize(1, 1);
            if constexpr (std::is_same<T, unsigned int>::value)
                data(0, 0) = value.u;
            else if constexpr (std::is_same<T, int>::value)
                data(0, 0) = value.s;
            else
                data(0, 0) = value.f;
        }
        // Comes after the matrix is complete, as the flush passes it on.
        _data.flush(eventTime(event));
    }

protected:
    // Scales by a millionth: a timestamp of 2500000 gives 2.5.
    static double eventTime(const SensorEvent& event)
    {
        return static_cast<double>(event.timestamp) * 1e-6;
    }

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
    // Detaches before _headingAccuracy is destroyed. The base destructor calls it again, which
    // does nothing once the block is detached.
    ~BlockSensorHeadingImpl() override { this->detachFromDevice(); }

    void processSensorEvent(const SensorEvent& event) override
    {
        // The base sends "data" first; the accuracy then follows with the same event time.
        BlockSensorMatrixImpl<SensorId, float[4]>::processSensorEvent(event);
        _headingAccuracy.data().resize(1, 1);
        _headingAccuracy.data()(0, 0) = payloadView<SensorQuaternionPayload>(event).headingAccuracy;
        _headingAccuracy.flush(this->eventTime(event));
    }

private:
    Weft::Core::OutputPin<CvxMatrixXd> _headingAccuracy;
};

} // namespace Hub

#include "Hub/WearableSensorBlocks.h"

namespace Hub
{

namespace
{

std::uint32_t wordAt(const SensorEvent& event, std::size_t index)
{
    std::uint32_t word;
    std::memcpy(&word, event.payload + 4 * index, sizeof word);
    return word;
}

} // namespace

BlockPhotoplethysmogram::BlockPhotoplethysmogram(const std::string& name)
    : Base(name), _status("status", this)
{
    _status.data() = CvxMatrixXd::Zero(1, 1);
}

BlockPhotoplethysmogram::~BlockPhotoplethysmogram()
{
    detachFromDevice();
}

void BlockPhotoplethysmogram::processSensorEvent(const SensorEvent& event)
{
    Base::processSensorEvent(event);
    _status.data().resize(1, 1);
    _status.data()(0, 0) = event.payload[4];
    _status.flush(eventTime(event));
}

BlockActivityClassifierExtented::BlockActivityClassifierExtented(const std::string& name)
    : Base(name)
{
}

BlockActivityClassifierExtented::~BlockActivityClassifierExtented()
{
    detachFromDevice();
}

void BlockActivityClassifierExtented::processSensorEvent(const SensorEvent& event)
{
    std::int32_t value;
    std::memcpy(&value, event.payload, sizeof value);
    if (value > 0 && (value & 0x80))
        value = -(value & 0x7F);
    SensorEvent decoded = event;
    std::memcpy(decoded.payload, &value, sizeof value);
    Base::processSensorEvent(decoded);
}

BlockActivityClassifierStatistics::BlockActivityClassifierStatistics(const std::string& name)
    : BlockSensor(name), _data("data", this)
{
    _data.data() = CvxMatrixXd::Zero(1, 8);
}

BlockActivityClassifierStatistics::~BlockActivityClassifierStatistics()
{
    detachFromDevice();
}

void BlockActivityClassifierStatistics::processSensorEvent(const SensorEvent& event)
{
    static const std::size_t shown[8] = {0, 1, 4, 5, 6, 7, 9, 10};
    CvxMatrixXd& data = _data.data();
    data.resize(1, 8);
    for (int i = 0; i < 8; ++i)
        data(0, i) = wordAt(event, shown[i]);
    _data.flush(eventTime(event));
}

} // namespace Hub

// The slot table of the device block: queues, registrations and custom sensors.
#include "Hub/SensorRouter.h"

namespace Hub
{

SensorRouter::SensorRouter(SensorSlot* slots, std::size_t count, std::size_t& queuedTotal,
                           std::size_t maxQueued)
    : _slots(slots), _count(count), _queuedTotal(queuedTotal), _maxQueued(maxQueued)
{
}

SensorSlot* SensorRouter::slotOf(std::uint32_t type)
{
    return type < _count ? &_slots[type] : nullptr;
}

const SensorSlot* SensorRouter::slotOf(std::uint32_t type) const
{
    return type < _count ? &_slots[type] : nullptr;
}

SensorRouter::Route SensorRouter::route(const SensorEvent& event)
{
    SensorSlot* slot = event.sensorType == 0 ? nullptr : slotOf(event.sensorType);
    if (!slot)
        return Unsupported;
    if (!slot->sensor)
        return Unclaimed;
    if (slot->queue.size() < _maxQueued)
    {
        slot->queue.push_back(event);
        ++_queuedTotal;
    }
    return Queued;
}

bool SensorRouter::pop(std::uint32_t type, const BlockSensor& sensor, SensorEvent& event)
{
    SensorSlot* slot = slotOf(type);
    if (!slot || slot->sensor != &sensor || slot->queue.empty())
        return false;
    event = slot->queue.front();
    slot->queue.pop_front();
    --_queuedTotal;
    return true;
}

void SensorRouter::dropQueue(SensorSlot& slot)
{
    _queuedTotal -= slot.queue.size();
    slot.queue.clear();
}

void SensorRouter::releaseAll(const std::function<void(BlockSensor&)>& detach)
{
    for (std::size_t i = 0; i < _count; ++i)
    {
        SensorSlot& slot = _slots[i];
        dropQueue(slot);
        if (slot.sensor)
        {
            detach(*slot.sensor);
            slot.sensor = nullptr;
        }
        slot.available = false;
    }
}

std::string SensorRouter::getCustomSensorName(std::uint32_t type) const
{
    const auto found = _customSensorNames.find(type);
    return found == _customSensorNames.end() ? "" : found->second;
}

std::string SensorRouter::getCustomSensorFormat(std::uint32_t type) const
{
    const auto found = _customSensorFormats.find(type);
    return found == _customSensorFormats.end() ? "" : found->second;
}

void SensorRouter::setCustomSensorFormat(std::uint32_t type, const std::string& format)
{
    _customSensorFormats[type] = format;
}

void SensorRouter::clearCustomSensors()
{
    _customSensorNames.clear();
    _customSensorFormats.clear();
}

void SensorRouter::readCustomSensorInfo(std::uint32_t type, const std::string& buffer)
{
    if (buffer.empty())
        return;
    const std::size_t formatLength = static_cast<unsigned char>(buffer[0]);
    if (1 + formatLength <= buffer.size())
        _customSensorFormats[type] = buffer.substr(1, formatLength);
    const std::size_t nameAt = 1 + formatLength;
    if (nameAt < buffer.size())
    {
        const std::size_t nameLength = static_cast<unsigned char>(buffer[nameAt]);
        if (nameAt + 1 + nameLength <= buffer.size())
            _customSensorNames[type] = buffer.substr(nameAt + 1, nameLength);
    }
}

} // namespace Hub

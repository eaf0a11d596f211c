// The device block's Record and Replay: which sensors a recording describes,
// which a replayed file makes available, and the recorder doing the file work.
#include "Hub/BlockDevice.h"

#include "Hub/BlockCustomSensor.h"
#include "Hub/DesignerLookup.h"

#include "Util/System/ExceptionText.h"
#include "Weft/Core/Weft.h"

namespace Hub
{

const std::string& BlockDevice::getRecordFormat(std::uint32_t type)
{
    return DeviceRecorder::getRecordFormat(type);
}

void BlockDevice::onRecordChanging(const bool& value)
{
    if (_router->internalChange)
        return;
    Lock lock(getSynchronizer(), nullptr);
    if (value)
        startRecord(lock);
    else
        stopRecord(lock);
}

void BlockDevice::onReplayChanging(const bool& value)
{
    if (_router->internalChange)
        return;
    Lock lock(getSynchronizer(), nullptr);
    if (value)
        startReplay(lock);
    else
        stopReplay(lock);
}

void BlockDevice::startRecord(Lock& lock)
{
    if (_recorder->isRecording() || !getActiveClient(lock))
        return;
    SensorFile::RecordFileConfig config;
    for (std::uint32_t type = Config::firstSensorId; type <= Config::lastSensorId; ++type)
        if (_router->slots[type].available)
            config.addDescriptor(
                SensorFile::SensorDescriptor(type, getSensorLabel(type), getRecordFormat(type)));
    // A custom sensor's payload is laid out as its block says, under the block's name.
    std::vector<BlockSensorBase*> sensors;
    collectAttachedSensorBlocks(*this, sensors);
    for (const BlockSensorBase* sensor : sensors)
    {
        const auto* custom = dynamic_cast<const BlockCustomSensor*>(sensor);
        const SensorSlot* slot = custom ? _sensorRouter->slotOf(custom->getSensorType()) : nullptr;
        if (slot && slot->available)
            config.addDescriptor(SensorFile::SensorDescriptor(
                custom->getSensorType(), custom->getName(), custom->getFormatText()));
    }
    _recorder->startRecording(config, _recordFile.get());
    Weft::Core::Weft::log().information() << prefix() << "Device record started.";
}

void BlockDevice::stopRecord(Lock&)
{
    if (!_recorder->isRecording())
        return;
    _recorder->stopRecording();
    Weft::Core::Weft::log().information() << prefix() << "Device record stopped.";
    InternalChange change(*_router);
    _record.set(false);
}

void BlockDevice::writeRecord(const SensorEvent& event, std::int64_t hostTime)
{
    _recorder->write(event, hostTime);
}

void BlockDevice::startReplay(Lock& lock)
{
    if (_recorder->isReplaying())
        return;
    const SensorFile::RecordFileConfig& config = _recorder->openReplay(_replayFile.get());
    std::vector<std::string> labels;
    for (const auto& [id, descriptor] : config.getDescriptors())
    {
        if (id >= BlockDevicePrivate::sSlotCount)
        {
            labels.push_back(descriptor.getName() + " (unsupported)");
            continue;
        }
        labels.push_back(descriptor.getName());
        _router->slots[id].available = true;
    }
    listAvailable(std::move(labels));
    _recorder->startReplay(this);
    Weft::Core::Weft::log().information() << prefix() << "Device replay started.";
    try
    {
        if (_record.get())
            startRecord(lock);
    }
    catch (...)
    {
        // Replay stays off: nothing of it may remain to block the next start.
        _recorder->closeReplay();
        releaseAllSensors(lock);
        _availableSensors.clearChoices();
        throw;
    }
}

void BlockDevice::stopReplay(Lock& lock)
{
    if (!_recorder->isReplaying())
        return;
    _recorder->closeReplay();
    releaseAllSensors(lock);
    Weft::Core::Weft::log().information() << prefix() << "Device replay stopped.";
    _availableSensors.clearChoices();
    InternalChange change(*_router);
    _replay.set(false);
}

void BlockDevice::paceReplay(Lock& lock, int& delayMs)
{
    if (!_recorder->pace(delayMs))
        stopReplay(lock);
}

} // namespace Hub

// The device block's event routing and the services its sensor blocks call.
#include "Hub/BlockDevice.h"

#include "Hub/BlockSensor.h"
#include "Hub/SensorCatalogue.h"
#include "Util/System/ExceptionText.h"
#include "Weft/Core/TimeSource.h"
#include "Weft/Core/Weft.h"

#include <array>
#include <sstream>

namespace Hub
{

namespace
{

// "[ v1 v2 ... ]", the elements in row-major order.
std::string matrixText(const CvxMatrixXd& matrix)
{
    std::ostringstream text;
    text << "[";
    for (Eigen::Index row = 0; row < matrix.rows(); ++row)
        for (Eigen::Index column = 0; column < matrix.cols(); ++column)
            text << " " << matrix(row, column);
    text << " ]";
    return text.str();
}

const int sStopPollAttempts = 3;
const int sStopPollDelayMs = 5;

} // namespace

DeviceClient* BlockDevice::getActiveClient(Lock&)
{
    switch (_dataSource.unsafeGet())
    {
    case Hardware:
        return getDeviceClient();
    case File:
        return _recorder->getReplayClient();
    default:
        return nullptr;
    }
}

DeviceClient& BlockDevice::requireActiveClient(Lock& lock)
{
    DeviceClient* client = getActiveClient(lock);
    if (!client)
        throw Poco::IllegalStateException("device is not connected");
    return *client;
}

void BlockDevice::onSensorEvent(const SensorEvent* event)
{
    if (!event || event->status != 0)
        return;
    const SensorRouter::Route route = _sensorRouter->route(*event);
    if (route == SensorRouter::Unsupported)
    {
        Weft::Core::Weft::log().warning()
            << prefix() << "Skip event from unsupported sensor #" << event->sensorType;
        return;
    }
    if (route == SensorRouter::Unclaimed)
        return;
    const std::int64_t hostTime =
        static_cast<std::int64_t>(Weft::Core::TimeSource::current().utcSeconds() * 1e6);
    if (!_recorder->isRecording())
        return;
    try
    {
        writeRecord(*event, hostTime);
    }
    catch (const std::exception&)
    {
        Weft::Core::Weft::log().warning()
            << prefix() << "Cannot record sensor " << getSensorLabel(event->sensorType)
            << " event: " << Util::System::describeException(std::current_exception());
    }
}

void BlockDevice::registerSensor(Lock& lock, BlockSensor& sensor)
{
    const std::uint32_t type = sensor.getSensorType();
    SensorSlot* slot = _sensorRouter->slotOf(type);
    if (type == 0 || !slot || slot->sensor == &sensor)
        return;
    if (sensor.getSynchronizer() != getSynchronizer())
        throw Poco::IllegalStateException("Sensor block '" + sensor.getName() +
                                          "' must be in same flow as its device block");
    if (slot->sensor)
    {
        BlockSensor& other = *slot->sensor;
        if (other.getDevice() == this)
            throw Poco::IllegalStateException("Another sensor block '" + other.getName() + "' " +
                                              "already manages '" + sensor.getSensorDisplayName() +
                                              "' " + "sensor");
        other.onDetached(lock);
        slot->sensor = nullptr;
    }
    if (slot->available)
    {
        // In the slot already: events the hub sends while it answers the start are kept.
        slot->sensor = &sensor;
        try
        {
            requireActiveClient(lock).startSensor(static_cast<int>(type));
        }
        catch (...)
        {
            _sensorRouter->dropQueue(*slot);
            slot->sensor = nullptr;
            throw;
        }
        Weft::Core::Weft::log().information()
            << prefix() << "Sensor " << sensor.getSensorDisplayName() << " started.";
    }
    else
        Weft::Core::Weft::log().trace()
            << sensorPrefix(sensor) << "Cannot start sensor " << sensor.getSensorDisplayName()
            << " (Sensor not available)";
    sensor.onAttached(lock, *this);
    slot->sensor = &sensor;
}

bool BlockDevice::unregisterSensor(Lock& lock, BlockSensor& sensor, SensorEvent* lastEvent)
{
    const std::uint32_t type = sensor.getSensorType();
    SensorSlot* slot = _sensorRouter->slotOf(type);
    if (type == 0 || !slot || slot->sensor != &sensor)
        return false;
    bool taken = false;
    try
    {
        if (DeviceClient* client = getDeviceClient())
        {
            client->stopSensor(static_cast<int>(type));
            Weft::Core::Weft::log().information()
                << prefix() << "Sensor " << sensor.getSensorDisplayName() << " stopped.";
            for (int attempt = 0; lastEvent && !taken && attempt < sStopPollAttempts; ++attempt)
            {
                Weft::Core::TimeSource::current().sleepMs(sStopPollDelayMs, getManager());
                client->pollEvents();
                taken = popSensorEvent(sensor, *lastEvent);
            }
        }
    }
    catch (const std::exception& error)
    {
        Weft::Core::Weft::log().error()
            << prefix() << "Cannot stop '" << sensor.getSensorDisplayName()
            << "' sensor: " << Util::System::messageOf(error);
    }
    catch (...)
    {
        // Not a failure of ours to report: the block is unregistered all the same.
    }
    _sensorRouter->dropQueue(*slot);
    sensor.onDetached(lock);
    slot->sensor = nullptr;
    return taken;
}

void BlockDevice::detachSensor(BlockSensor& sensor)
{
    Lock lock(getSynchronizer(), nullptr);
    unregisterSensor(lock, sensor, nullptr);
}

bool BlockDevice::popSensorEvent(BlockSensor& sensor, SensorEvent& event)
{
    return _sensorRouter->pop(sensor.getSensorType(), sensor, event);
}

void BlockDevice::releaseAllSensors(Lock& lock)
{
    _sensorRouter->releaseAll([&lock](BlockSensor& sensor) { sensor.onDetached(lock); });
}

void BlockDevice::setSensorPeriod(Lock& lock, BlockSensor& sensor, int periodMs)
{
    const std::uint32_t type = sensor.getSensorType();
    const SensorSlot* slot = _sensorRouter->slotOf(type);
    const std::string name = sensor.getSensorDisplayName();
    if (!slot || !slot->available)
    {
        Weft::Core::Weft::log().trace() << sensorPrefix(sensor) << "Cannot change sensor " << name
                                        << " period: sensor not available";
        return;
    }
    try
    {
        requireActiveClient(lock).setSensorPeriodMs(static_cast<int>(type),
                                                    static_cast<std::uint32_t>(periodMs));
        Weft::Core::Weft::log().trace() << sensorPrefix(sensor) << "Change sensor " << name
                                        << " period to " << periodMs << "ms";
    }
    catch (const std::exception& error)
    {
        Weft::Core::Weft::log().error()
            << prefix() << "Cannot change sensor " << name << " period to " << periodMs
            << "ms: " << Util::System::messageOf(error);
    }
}

void BlockDevice::setSensorBias(Lock& lock, BlockSensor& sensor, const CvxMatrixXd& bias)
{
    const std::string text = matrixText(bias);
    try
    {
        if (bias.size() < 3)
            throw Poco::InvalidArgumentException("a bias has three values");
        const float x = static_cast<float>(bias(0)), y = static_cast<float>(bias(1)),
                    z = static_cast<float>(bias(2));
        requireActiveClient(lock).setSensorBias(static_cast<int>(sensor.getSensorType()), x, y, z);
        Weft::Core::Weft::log().trace() << sensorPrefix(sensor) << "Change sensor bias to " << text;
    }
    catch (const std::exception& error)
    {
        Weft::Core::Weft::log().error() << prefix() << "Cannot change bias to  " << text << ": "
                                        << Util::System::messageOf(error);
    }
}

void BlockDevice::getSensorBias(Lock& lock, BlockSensor& sensor, CvxMatrixXd& bias)
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
    requireActiveClient(lock).getSensorBias(static_cast<int>(sensor.getSensorType()), x, y, z);
    bias.resize(1, 3);
    bias << x, y, z;
}

void BlockDevice::setSensorMountingMatrix(Lock& lock, std::uint32_t type, const CvxMatrixXd& matrix)
{
    const SensorSlot* slot = _sensorRouter->slotOf(type);
    const std::string name = sensorDisplayName(static_cast<std::int32_t>(type));
    if (!slot || !slot->available)
    {
        Weft::Core::Weft::log().warning()
            << prefix() << "Cannot change sensor mounting matrix of " << name << ": not available";
        return;
    }
    try
    {
        if (matrix.size() != 9)
            throw Poco::InvalidArgumentException("a mounting matrix has nine values");
        std::array<float, 9> values;
        for (int i = 0; i < 9; ++i)
            values[static_cast<std::size_t>(i)] = static_cast<float>(matrix(i / 3, i % 3));
        DeviceClient* client = getActiveClient(lock);
        if (!client)
            throw Poco::IllegalStateException("device is not connected");
        client->setSensorMountingMatrix(static_cast<int>(type), values);
        Weft::Core::Weft::log().trace() << prefix() << "Change sensor mounting matrix of " << name
                                        << " to " << matrixText(matrix);
    }
    catch (const std::exception& error)
    {
        throw Poco::ProtocolException("Cannot set mounting matrix of " + name + ": " +
                                      Util::System::messageOf(error));
    }
}

void BlockDevice::checkMatrix3x3(const CvxMatrixXd& matrix) const
{
    if (matrix.rows() != 3 || matrix.cols() != 3)
        throw Poco::InvalidArgumentException("Wrong matrix size");
}

std::string BlockDevice::getSensorLabel(std::uint32_t type) const
{
    std::string label = sensorDisplayName(static_cast<std::int32_t>(type));
    const std::string name = getCustomSensorName(type);
    if (!name.empty())
        label += " : " + name;
    return label;
}

std::string BlockDevice::getCustomSensorName(std::uint32_t type) const
{
    return _sensorRouter->getCustomSensorName(type);
}

std::string BlockDevice::getCustomSensorFormat(std::uint32_t type) const
{
    return _sensorRouter->getCustomSensorFormat(type);
}

void BlockDevice::setCustomSensorFormat(std::uint32_t type, const std::string& format)
{
    _sensorRouter->setCustomSensorFormat(type, format);
}

void BlockDevice::fetchCustomSensorInfo(DeviceClient& client, std::uint32_t type)
{
    try
    {
        std::string buffer;
        if (!client.querySensorConfig(static_cast<int>(type), "CUSTOM", buffer) || buffer.empty())
            return;
        _sensorRouter->readCustomSensorInfo(type, buffer);
    }
    catch (const std::exception&)
    {
        Weft::Core::Weft::log().warning()
            << prefix() << "Cannot retrieve custom sensor configuration: "
            << Util::System::describeException(std::current_exception());
    }
}

} // namespace Hub

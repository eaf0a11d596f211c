/*
 * Turns the events of one custom sensor into matrix rows and keeps the decoding format in step
 * with the device. A format the user sets is parsed, then passed to the device; a format the
 * device holds is written into the property and parsed by the same callback. The
 * _updatingFromDevice flag keeps that second path from sending the text back.
 */
#include "Hub/BlockCustomSensor.h"

#include "Hub/DecodeToMatrix.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

namespace Hub
{
namespace
{

// Four custom ids are offered, shown as #0 to #3.
constexpr std::uint32_t sLastCustomId = SensorIdProperty::sFirstId + 3;

} // namespace

BlockCustomSensor::BlockCustomSensor(const std::string& name)
    : BlockSensor(name), _data("data", this), _sensorId("SensorID", &properties()),
      _format("Format", &properties())
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    // Registered before the default is set, so that the change also parses it into _parsedFormat.
    _format.setCallback(Callback(this, &BlockCustomSensor::onFormatChanged));
    _format.set("int32q16");
    _sensorId.setCallback(Callback(this, &BlockCustomSensor::onSensorIdChanged));
}

BlockCustomSensor::~BlockCustomSensor()
{
    // Detaches while the members that event handling uses still exist.
    detachFromDevice();
}

void BlockCustomSensor::processSensorEvent(const SensorEvent& event)
{
    decodeToMatrix(event.payload, SENSOR_PAYLOAD_SIZE, _data.data(), _parsedFormat);
    // The timestamp is scaled by a millionth: 2500000 becomes 2.5.
    _data.flush(static_cast<double>(event.timestamp) * 1e-6);
}

void BlockCustomSensor::onFormatChanged()
{
    const std::string text = _format.unsafeGet();
    // Throws on a bad format, so the device only receives text that parsed.
    parseSensorEventFormat(text, _parsedFormat);
    SensorRouting* device = getDevice();
    if (device && !_updatingFromDevice)
        device->setCustomSensorFormat(_sensorType, text);
}

void BlockCustomSensor::onSensorIdChanged()
{
    // The property holds the index of the choice, so the id is that index plus sFirstId.
    const std::uint32_t type = _sensorId.unsafeGet() + SensorIdProperty::sFirstId;
    if (type == _sensorType)
        return;
    Lock lock(getSynchronizer(), nullptr);
    detachFromDeviceLocked(lock);
    _sensorType = type;
    refreshFormatFromDevice();
}

void BlockCustomSensor::refreshFormatFromDevice()
{
    SensorRouting* device = getDevice();
    if (!device)
        return;
    try
    {
        const std::string text = device->getCustomSensorFormat(_sensorType);
        if (text.empty())
            return;
        _updatingFromDevice = true;
        // Clears the flag even when setting the format throws.
        Util::System::ScopeExit done([this] { _updatingFromDevice = false; });
        _format.set(text);
    }
    catch (const Poco::Exception& e)
    {
        Weft::Core::Weft::log().warning() << "[" << getName() << "] " << e.displayText();
    }
}

void BlockCustomSensor::onDeviceChanged(Lock& lock, SensorRouting& device)
{
    if (!device.getDeviceClient())
        return;
    device.requireActiveClient(lock);
    _sensorId.clearChoices();
    for (std::uint32_t id = SensorIdProperty::sFirstId; id <= sLastCustomId; ++id)
    {
        std::string choice = "#" + std::to_string(id - SensorIdProperty::sFirstId);
        const std::string name = device.getCustomSensorName(id);
        if (!name.empty())
            choice += " : " + name;
        _sensorId.addChoice(choice);
    }
    // Selects the current sensor again, since the choices were cleared and refilled.
    _sensorId.setSensorId(_sensorType);
    refreshFormatFromDevice();
}

} // namespace Hub

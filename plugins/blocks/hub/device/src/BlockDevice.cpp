#include "Hub/BlockDevice.h"

#include "Hub/BlockCustomSensor.h"
#include "Hub/BlockSensor.h"
#include "Hub/DesignerLookup.h"
#include "Hub/SdkLocations.h"
#include "Util/System/ExceptionText.h"
#include "Util/System/ScopeExit.h"
#include "Weft/Blocks/ForceSet.h"
#include "Weft/Core/TimeSource.h"
#include "Weft/Core/Weft.h"

#include <Poco/Environment.h>
#include <Poco/File.h>
#include <Poco/NumberParser.h>
#include <Poco/Path.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <vector>

namespace Hub
{

namespace
{

// Set while a device block exists: the driver log and the chip are the process's.
std::atomic<bool> sDeviceExists{false};

const int sIdleDelayMs = 5;
const int sNoClientDelayMs = 20;

// The file name of a path written with either separator.
std::string fileNameOf(const std::string& path)
{
    const std::string::size_type slash = path.find_last_of("/\\");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The SDK's "bin" folder, "" when no SDK path is set.
std::string sdkBinDirectory()
{
    try
    {
        return getCurrentSdkPath() + "/bin";
    }
    catch (const Poco::NotFoundException&)
    {
        return "";
    }
}

} // namespace

BlockDevice::BlockDevice(const std::string& name, const std::string& imageSuffix)
    : BlockDeviceBase(name), _deviceHandle("deviceHandle", this),
      _dataSource("DataSource", &properties()), _connected("Connected", &properties()),
      _firmwareImagePath("FirmwareImagePath", &properties()),
      _firmwareVersion("FirmwareVersion", &properties()),
      _firmwareSuffix("FirmwareSuffix", &properties()),
      _availableSensors("AvailableSensors", &properties()),
      _replayFile("ReplayFile", &properties()), _replay("Replay", &properties()),
      _recordFile("RecordFile", &properties()), _record("Record", &properties()),
      _router(std::make_unique<BlockDevicePrivate>()),
      _sensorRouter(std::make_unique<SensorRouter>(_router->slots, BlockDevicePrivate::sSlotCount,
                                                   _router->queuedTotal,
                                                   BlockDevicePrivate::sMaxQueued)),
      _recorder(std::make_unique<DeviceRecorder>()), _imageSuffix(imageSuffix)
{
    initCurrentSdkPath(Config::chipName, Config::pluginVersion);
    if (sDeviceExists.exchange(true))
        throw Poco::ExistsException(std::string("Only one ") + Config::chipName +
                                    " block can be used");
    // The flag is this block's from here on: a failure below gives it back.
    Util::System::ScopeExit releaseFlag([] { sDeviceExists = false; });

    using Weft::Core::AbstractProperty;
    const AbstractProperty::ChangeCallback attributes(this, &BlockDevice::updateAttributes);
    _dataSource.addChoice("Hardware");
    _dataSource.addChoice("File");
    _dataSource.set(Hardware);
    _dataSource.setCallback(attributes);

    _connected.set(false);
    _connected.setIsSerializable(false);
    _connected.setValidator(
        Weft::Core::ValueProperty<bool>::Validator(this, &BlockDevice::onConnectedChanging));
    _connected.setCallback(attributes);

    for (const Weft::Core::FileNameProperty* file :
         {&_firmwareImagePath, &_replayFile, &_recordFile})
        file->setExpandVariables(true);
    _firmwareImagePath.set("${VLTN_CURRENT_SDK_PATH}/bin/" +
                           findFirmwareImage(sdkBinDirectory(), imageSuffix));
    _firmwareImagePath.setIsInput(true);
    _firmwareImagePath.setFilter("*" + imageSuffix);
    _firmwareImagePath.setValidator(Weft::Core::ValueProperty<std::string>::Validator(
        this, &BlockDevice::onFirmwareImagePathChanging));

    for (const Weft::Core::ValueProperty<std::string>* text : {&_firmwareVersion, &_firmwareSuffix})
    {
        text->setIsSerializable(false);
        text->setIsWritable(false);
    }
    _availableSensors.setIsSerializable(false);

    _replayFile.setIsInput(true);
    _replayFile.setFilter("*.csv");
    _replayFile.setCallback(attributes);
    _replay.set(false);
    _replay.setIsSerializable(false);
    _replay.setIsWritable(false);
    _replay.setValidator(
        Weft::Core::ValueProperty<bool>::Validator(this, &BlockDevice::onReplayChanging));
    _replay.setCallback(attributes);
    _recordFile.setFilter("*.csv");
    _recordFile.setCallback(attributes);
    _record.set(false);
    _record.setIsSerializable(false);
    _record.setIsWritable(false);
    _record.setValidator(
        Weft::Core::ValueProperty<bool>::Validator(this, &BlockDevice::onRecordChanging));
    _record.setCallback(attributes);

    unsigned level = 0;
    if (Poco::NumberParser::tryParseUnsigned(Poco::Environment::get("VLTN_KESTREL_LOG_LEVEL", "0"),
                                             level, ','))
        driver_set_log(static_cast<std::int32_t>(std::min(level, 6u)), &BlockDevice::driverLogHook);
    releaseFlag.dismiss();
}

BlockDevice::~BlockDevice()
{
    for (SensorSlot& slot : _router->slots)
        if (slot.sensor)
        {
            // Under the sensor block's own flow lock: its flow may be another.
            slot.sensor->clearDevice();
            slot.sensor = nullptr;
        }
    sDeviceExists = false;
}

std::string BlockDevice::sensorPrefix(const BlockSensor& sensor) const
{
    return "[" + sensor.getName() + "] ";
}

void BlockDevice::applyMountingMatrices(Lock&) {}

void BlockDevice::updateAttributes()
{
    Lock lock(getSynchronizer(), nullptr);
    const bool recording = _record.get();
    const bool replaying = _replay.get();
    _dataSource.setIsWritable(!getActiveClient(lock) && !recording && !replaying);
    _firmwareImagePath.setIsWritable(getDeviceClient() == nullptr);
    _connected.setIsWritable(_dataSource.get() == Hardware);
    _recordFile.setIsWritable(!recording);
    _record.setIsWritable(!_recordFile.get().empty());
    _replayFile.setIsWritable(!replaying);
    _replay.setIsWritable(_dataSource.get() == File && !_replayFile.get().empty());
}

void BlockDevice::onConnectedChanging(const bool& value)
{
    if (_router->internalChange)
        return;
    Lock lock(getSynchronizer(), nullptr);
    if (value && !getDeviceClient())
        connect(lock);
    else if (!value && getDeviceClient())
        disconnect(lock);
}

void BlockDevice::checkFirmwareImage()
{
    const std::string path = _firmwareImagePath.get();
    if (isNoImageChosen(path))
        return;
    const std::string absolute = Poco::Path(path).absolute().toString();
    if (Poco::File(absolute).exists())
        return;
    throw Poco::PathNotFoundException("Firmware image '" + absolute + "' does not exist. " +
                                      (isDefaultImagePath(_firmwareImagePath)
                                           ? "You need to flash the default firmware image."
                                           : "You need to build and flash your firmware image."));
}

void BlockDevice::connect(Lock& lock)
{
    checkFirmwareImage();
    try
    {
        connectHostAdapter(lock);
        _sensorRouter->clearCustomSensors();
        DeviceClient* client = getDeviceClient();
        if (!client)
            return;
        client->setSensorEventsListener(this);
        buildAvailableSensors(*client);
        announceConnection(lock);
        applyMountingMatrices(lock);
        Weft::Core::Weft::log().information() << prefix() << "Device connected.";
        if (_record.get())
            startRecord(lock);
    }
    catch (...)
    {
        try
        {
            disconnectDevice(lock);
        }
        catch (...)
        {
            // The connection already failed; that failure is the one reported.
        }
        releaseAllSensors(lock);
        _availableSensors.clearChoices();
        throw;
    }
}

void BlockDevice::buildAvailableSensors(DeviceClient& client)
{
    std::vector<std::string> labels;
    for (std::uint32_t type = Config::firstSensorId; type <= Config::lastSensorId; ++type)
    {
        if (!client.pingSensor(static_cast<int>(type)))
            continue;
        _router->slots[type].available = true;
        if (type >= 49 && type <= 56)
            fetchCustomSensorInfo(client, type);
        labels.push_back(getSensorLabel(type));
    }
    listAvailable(std::move(labels));
}

void BlockDevice::announceConnection(Lock& lock)
{
    // The custom sensor blocks take the hub's names and formats of their ids.
    std::vector<BlockSensorBase*> sensors;
    collectAttachedSensorBlocks(*this, sensors);
    for (BlockSensorBase* sensor : sensors)
        if (auto* custom = dynamic_cast<BlockCustomSensor*>(sensor))
            custom->onDeviceChanged(lock, *this);
}

void BlockDevice::listAvailable(std::vector<std::string> labels)
{
    std::sort(labels.begin(), labels.end());
    _availableSensors.clearChoices();
    for (std::size_t i = 0; i < labels.size(); ++i)
        _availableSensors.addChoice(static_cast<int>(i), labels[i]);
}

void BlockDevice::disconnect(Lock& lock)
{
    try
    {
        disconnectDevice(lock);
    }
    catch (...)
    {
        // Whatever is left of the connection goes with it.
    }
    releaseAllSensors(lock);
    Weft::Core::Weft::log().information() << prefix() << " Device disconnected.";
    _availableSensors.clearChoices();
    InternalChange change(*_router);
    _connected.set(false);
}

void BlockDevice::sleepMs(int ms)
{
    Weft::Core::TimeSource::current().sleepMs(ms, getManager());
}

void BlockDevice::processData()
{
    int idleDelayMs = sIdleDelayMs;
    Lock token(nullptr, nullptr);
    if (_recorder->getReplayClient())
    {
        if (_recorder->takeSkippedPass())
            return;
        try
        {
            paceReplay(token, idleDelayMs);
        }
        catch (const std::exception&)
        {
            Weft::Core::Weft::log().warning()
                << prefix() << "Cannot replay data: "
                << Util::System::describeException(std::current_exception());
        }
    }
    DeviceClient* client = getActiveClient(token);
    if (!client)
    {
        sleepMs(sNoClientDelayMs);
        return;
    }
    if (_router->queuedTotal == 0)
    {
        try
        {
            client->pollEvents();
        }
        catch (const std::exception&)
        {
            Weft::Core::Weft::log().error()
                << prefix() << Util::System::describeException(std::current_exception());
            disconnect(token);
        }
    }
    if (_router->queuedTotal == 0 && idleDelayMs > 0)
        sleepMs(idleDelayMs);
}

bool BlockDevice::isNoImageChosen(const std::string& path)
{
    return path.empty() || path.back() == '/' || path.back() == '\\';
}

void BlockDevice::onFirmwareImagePathChanging(const std::string& value)
{
    // Projects saved before an image was chosen hold the SDK's bin folder.
    if (isNoImageChosen(value))
        return;
    const std::string suffix = _firmwareImagePath.getFilter().substr(1);
    if (value.size() < suffix.size() ||
        value.compare(value.size() - suffix.size(), suffix.size(), suffix) != 0)
        throw Poco::PathSyntaxException("Firmware image path '" + value +
                                        "' is invalid: expected suffix '" + suffix + "'");
}

bool BlockDevice::isDefaultImagePath(const Weft::Core::FileNameProperty& property)
{
    const std::string value = property.get();
    if (value.empty())
        return false;
    const std::string filter = property.getFilter();
    const std::string suffix = filter.empty() ? "" : filter.substr(1);
    const std::string defaultPath =
        sdkBinDirectory() + "/" + findFirmwareImage(sdkBinDirectory(), suffix);
    return fileNameOf(value) == fileNameOf(defaultPath);
}

std::string BlockDevice::resolveFirmwareImage(const std::string& suffix)
{
    const std::string image = _firmwareImagePath.get();
    if (!image.empty())
    {
        const std::string folder = Poco::Path(image).parent().toString();
        const std::string name = findFirmwareImage(folder, suffix);
        if (!name.empty())
            return toForwardSlashPath(Poco::Path(folder, name).toString());
    }
    return sdkBinDirectory() + "/" + findFirmwareImage(sdkBinDirectory(), suffix);
}

void BlockDevice::updateDeviceInfo(Lock& lock)
{
    kx51xx_fw_info info{};
    requireActiveClient(lock).getFirmwareInfo(info);
    info.suffix[sizeof info.suffix - 1] = '\0';
    const std::string suffix = info.suffix;
    Weft::Blocks::forceSet(_firmwareVersion, std::to_string(info.major) + "." +
                                                 std::to_string(info.minor) + "." +
                                                 std::to_string(info.patch) + suffix);
    Weft::Blocks::forceSet(_firmwareSuffix, suffix.empty() ? "" : suffix.substr(1));
}

void BlockDevice::clearDeviceInfo(Lock&)
{
    Weft::Blocks::forceSet(_firmwareVersion, "");
    Weft::Blocks::forceSet(_firmwareSuffix, "");
}

void BlockDevice::driverLogHook(std::int32_t level, const char* format, va_list args)
{
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    auto log = Weft::Core::Weft::log();
    switch (level)
    {
    case 1:
        log.error() << "[QDL] " << text;
        break;
    case 2:
        log.warning() << "[QDL] " << text;
        break;
    case 3:
        log.information() << "[QDL] " << text;
        break;
    case 4:
        log.trace() << "[QDL] " << text;
        break;
    case 5:
        log.debug() << "[QDL] " << text;
        break;
    default:
        break;
    }
}

} // namespace Hub

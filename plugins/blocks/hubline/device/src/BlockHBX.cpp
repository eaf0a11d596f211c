#include "Hub/BlockHBX.h"

#include "Hub/HbxBuiltinProject.h"
#include "Hub/SdkLocations.h"
#include "Hub/ToolProcess.h"
#include "Weft/Blocks/ForceSet.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

namespace Hub
{

BlockHBX::BlockHBX(const std::string& name)
    : BlockDevice(name, getHbxImageExtension()), _serialPort("SerialPort", &properties()),
      _mountingMatrixMag("MountingMatrixMag", &properties()),
      _mountingMatrixAccGyr("MountingMatrixAccGyr", &properties())
#ifdef HUBLINE_SDK_CHOICE
      ,
      _deviceSdkName("DeviceSdkName", &properties())
#endif
{
    using Weft::Core::AbstractProperty;
#ifdef HUBLINE_SDK_CHOICE
    selectSdk(defaultSdk());
#endif
    updateImageFilter();
    resetFirmwareImagePath();
#ifdef HUBLINE_SDK_CHOICE
    _deviceSdkName.setCallback(
        AbstractProperty::ChangeCallback(this, &BlockHBX::onDeviceSdkNameChanged));
    _deviceSdkName.setValidator(
        Weft::Core::ValueProperty<std::string>::Validator(this, &BlockHBX::validateDeviceSdkName));
    _deviceSdkName.setExpandVariables(true);
#endif
    using MatrixProperty = Weft::Core::ValueProperty<CvxMatrixXd>;
    for (const MatrixProperty* matrix : {&_mountingMatrixAccGyr, &_mountingMatrixMag})
    {
        matrix->set(CvxMatrixXd::Identity(3, 3));
        matrix->setValidator(MatrixProperty::Validator(this, &BlockDevice::checkMatrix3x3));
    }
    _mountingMatrixAccGyr.setCallback(
        AbstractProperty::ChangeCallback(this, &BlockHBX::onMountingMatrixAccGyrChanged));
    _mountingMatrixMag.setCallback(
        AbstractProperty::ChangeCallback(this, &BlockHBX::onMountingMatrixMagChanged));
    _serialPort.set("");
}

BlockHBX::~BlockHBX()
{
    // The client closes its line; the generator then gives back the SDK's variables.
    _client.reset();
}

void BlockHBX::updateImageFilter()
{
    getFirmwareImagePathProperty().setFilter("*" + _generator.getFirmwareExtension());
}

#ifndef HUBLINE_SDK_CHOICE
std::string BlockHBX::getDefaultImagePath() const
{
    return getCurrentSdkPath() + "/" + getHbxDefaultImagePath(_generator.getBoard());
}
#endif

void BlockHBX::resetFirmwareImagePath()
{
    const std::string path = _generator.getDefaultFirmwarePath();
    std::string value = path;
    if (!path.empty() && Poco::Path(path).isRelative())
    {
        std::string prefix = "${VLTN_CURRENT_SDK_PATH}/";
#ifdef HUBLINE_SDK_CHOICE
        // An SDK with its own file: the folder it was found in, by the
        // variable that names it when there is one.
        if (_generator.hasSdkProperties())
            prefix =
                _sdkVariable.empty() ? _generator.getSdkDirectory() : "${" + _sdkVariable + "}/";
#endif
        value = prefix + toForwardSlashPath(path);
    }
    // Also while connected, when the SDK changes.
    Weft::Blocks::forceSet(getFirmwareImagePathProperty(), value);
}

bool BlockHBX::isDefaultImagePath(const Weft::Core::FileNameProperty& property)
{
    const std::string value = property.get();
    if (value.empty())
        return false;
#ifdef HUBLINE_SDK_CHOICE
    const std::string image = Poco::Path(value).absolute().toString();
    Poco::Path defaultImage(_generator.getDefaultFirmwarePath());
    if (defaultImage.isRelative())
        defaultImage = Poco::Path(Poco::Path::forDirectory(_generator.getSdkDirectory()))
                           .resolve(defaultImage);
    return image == defaultImage.toString();
#else
    // The older boards' blocks compare file names only.
    return Poco::Path(value).getFileName() == Poco::Path(getDefaultImagePath()).getFileName();
#endif
}

void BlockHBX::connectHostAdapter(Lock& lock)
{
    const std::string port = _serialPort.get();
    if (port.empty())
        throw Poco::InvalidArgumentException(
            "Cannot connect to device: serial port is not specified");
    const std::string image = getFirmwareImagePathProperty().get();
    if (!image.empty())
        flashFirmware(image);
    _client = std::make_unique<DeviceClientHbx>(port);
    _client->start();
    updateDeviceInfo(lock);
}

void BlockHBX::disconnectDevice(Lock& lock)
{
    clearDeviceInfo(lock);
    _client.reset();
}

const char* BlockHBX::flashLogPrefix() const
{
#ifdef HUBLINE_SDK_CHOICE
    return "[FLASH] ";
#else
    return "[OpenOCD] ";
#endif
}

void BlockHBX::flashFirmware(const std::string& imagePath)
{
    const std::string path = Poco::Path(imagePath).absolute().toString();
    if (!Poco::File(path).exists())
        throw Poco::FileNotFoundException("Cannot find firmware image '" + path + "'");
    std::string executable;
    HBXFirmwareGenerator::FileList arguments;
    std::string directory;
    _generator.getFirmwareFlashCommand(path, executable, arguments, directory);
    const std::string prefix = flashLogPrefix();
    const int code = runToolWithTimeLimit(
        executable, arguments, directory,
        [&prefix](const std::string& line) { Weft::Core::Weft::log().trace() << prefix << line; },
        _flashTimeLimit, _generator.getSdkEnvironment());
    if (code == -1)
        throw Poco::RuntimeException("Flashing did not finish within " +
                                     std::to_string(_flashTimeLimit.count() / 1000) + " s");
    if (code != 0)
        throw Poco::RuntimeException(
            "Error while flashing the firmware. See console dock for details.");
}

void BlockHBX::applyMountingMatrices(Lock& lock)
{
    setSensorMountingMatrix(lock, 1, _mountingMatrixAccGyr.get());
    setSensorMountingMatrix(lock, 4, _mountingMatrixAccGyr.get());
    setSensorMountingMatrix(lock, 2, _mountingMatrixMag.get());
}

void BlockHBX::onMountingMatrixAccGyrChanged()
{
    pushMatrices(true, false);
}

void BlockHBX::onMountingMatrixMagChanged()
{
    pushMatrices(false, true);
}

void BlockHBX::pushMatrices(bool accGyr, bool mag)
{
    Lock lock(getSynchronizer(), nullptr);
    if (!_client)
        return; // sent at the next connection
    if (accGyr)
    {
        setSensorMountingMatrix(lock, 1, _mountingMatrixAccGyr.get());
        setSensorMountingMatrix(lock, 4, _mountingMatrixAccGyr.get());
    }
    if (mag)
        setSensorMountingMatrix(lock, 2, _mountingMatrixMag.get());
}

} // namespace Hub

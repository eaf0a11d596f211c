#include "Hub/BlockKX51xx.h"

#include "Hub/SdkLocations.h"
#include "Hub/UartSpiBridgeAdapter.h"
#include "Weft/Blocks/ForceSet.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

namespace Hub
{

namespace
{

const char* const kBusyOrWrongState =
    "Cannot connect to the device (already used or in a wrong state)";

CvxMatrixXd magnetometerMounting()
{
    CvxMatrixXd matrix(3, 3);
    matrix << 0, -1, 0, 1, 0, 0, 0, 0, 1;
    return matrix;
}

} // namespace

BlockKX51xx::BlockKX51xx(const std::string& name, const std::string& imageSuffix)
    : BlockDevice(name, imageSuffix), _hostAdapter("HostAdapter", &properties()),
      _serialPort("SerialPort", &properties()),
      _flashBridgeImage("FlashBridgeImage", &properties()),
      _mountingMatrixMag("MountingMatrixMag", &properties()),
      _mountingMatrixAccGyr("MountingMatrixAccGyr", &properties())
{
    _hostAdapter.setIsSerializable(false);
    _hostAdapter.setIsWritable(false);
    using MatrixProperty = Weft::Core::ValueProperty<CvxMatrixXd>;
    _mountingMatrixMag.set(magnetometerMounting());
    _mountingMatrixAccGyr.set(CvxMatrixXd::Identity(3, 3));
    for (const MatrixProperty* matrix : {&_mountingMatrixMag, &_mountingMatrixAccGyr})
        matrix->setValidator(MatrixProperty::Validator(this, &BlockKX51xx::onMatrixChanging));
    _mountingMatrixMag.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockKX51xx::onMagMatrixChanged));
    _mountingMatrixAccGyr.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockKX51xx::onAccGyrMatrixChanged));
    _serialPort.set("");
    _flashBridgeImage.set(true);
}

BlockKX51xx::~BlockKX51xx()
{
    // The client still talks to the chip through the adapter when it goes.
    _deviceClient.reset();
    _adapterClient.reset();
}

void BlockKX51xx::connectHostAdapter(Lock& lock)
{
    std::unique_ptr<HostAdapterClient> adapter = openHostAdapter();
    _adapterClient = std::move(adapter);
    Weft::Blocks::forceSet(_hostAdapter, _adapterClient->getName());
    _deviceClient = createDeviceClient(*_adapterClient);
    _deviceClient->start();
    updateDeviceInfo(lock);
    setConnectedAttributes(true);
}

void BlockKX51xx::disconnectDevice(Lock& lock)
{
    _deviceClient.reset();
    clearDeviceInfo(lock);
    _adapterClient.reset();
    Weft::Blocks::forceSet(_hostAdapter, std::string());
    setConnectedAttributes(false);
}

void BlockKX51xx::setConnectedAttributes(bool connected)
{
    _serialPort.setIsWritable(!connected);
    _flashBridgeImage.setIsWritable(!connected);
}

std::unique_ptr<HostAdapterClient> BlockKX51xx::openHostAdapter()
{
    auto bridge = std::make_unique<HostAdapterClientUartSpiBridge>();
    const std::string port = _serialPort.get();
    if (!port.empty())
        bridge->setPort(port);
    try
    {
        bridge->open();
    }
    catch (const HostAdapterClient::NotFoundException&)
    {
        // Gone first: deleting a client forgets the current adapter.
        bridge.reset();
        std::unique_ptr<HostAdapterClient> other = findHostAdapterClient();
        if (!other)
            throw Poco::NotFoundException(
                "Cannot connect to the device: could not find a compatible host adapter");
        return other;
    }
    catch (const HostAdapterClient::OpenException&)
    {
        throw Poco::ProtocolException(kBusyOrWrongState);
    }
    catch (const HostAdapterClient::ProtocolException&)
    {
        if (!_flashBridgeImage.get())
            throw Poco::ProtocolException(kBusyOrWrongState);
        const std::string tried =
            static_cast<UartSpiBridgeAdapter&>(bridge->getAdapter()).getPort();
        bridge.reset();
        return flashRequired(tried);
    }
    if (!_flashBridgeImage.get())
        return bridge;
    const std::string sdk = getCurrentSdkPath();
    std::string image;
    if (isBridgeFirmwareUpToDate(image, sdk))
        return bridge;
    bridge.reset();
    flashBridgeFirmware(image, sdk);
    auto flashed = std::make_unique<HostAdapterClientUartSpiBridge>();
    flashed->open();
    return flashed;
}

std::unique_ptr<HostAdapterClient> BlockKX51xx::flashRequired(const std::string& port)
{
    // The probe flashes whatever board it reaches: only when the silent port
    // is a bridge board's.
    if (!isBridgeUsbPort(port))
        throw Poco::ProtocolException(kBusyOrWrongState);
    Weft::Core::Weft::log().error()
        << prefix() << "Cannot detect Arduino Bridge FW: flash required";
    const std::string sdk = getCurrentSdkPath();
    std::string image;
    if (!findBridgeFirmwareImage(sdk, image))
        throw Poco::NotFoundException("Cannot find Arduino Bridge FW image (from SDK directory)");
    flashBridgeFirmware(image, sdk);
    auto flashed = std::make_unique<HostAdapterClientUartSpiBridge>();
    flashed->open();
    return flashed;
}

bool BlockKX51xx::isBridgeFirmwareUpToDate(std::string& imagePath, const std::string& sdkDirectory)
{
    BridgeVersion current;
    getBridgeFirmwareVersion(current.data());
    Weft::Core::Weft::log().information()
        << prefix() << "Arduino bridge firmware version: " << formatBridgeVersion(current);
    if (!findBridgeFirmwareImage(sdkDirectory, imagePath))
    {
        Weft::Core::Weft::log().error()
            << prefix() << "Cannot check if Arduino Bridge firmware version is up to date";
        return true;
    }
    return parseBridgeFirmwareVersion(imagePath) == current;
}

void BlockKX51xx::flashBridgeFirmware(const std::string& imagePath, const std::string& sdkDirectory)
{
    const BridgeVersion expected = parseBridgeFirmwareVersion(imagePath);
    Weft::Core::Weft::log().information() << prefix() << "Flashing Arduino Bridge FW (version "
                                          << formatBridgeVersion(expected) << ")";
    BridgeFlasher flasher([](const std::string& line)
                          { Weft::Core::Weft::log().trace() << "[OpenOCD] " << line; },
                          _flashTimeLimit);
    flasher.flash(imagePath, sdkDirectory);
}

std::string BlockKX51xx::getFlashImagePath() const
{
    const std::string path = getFirmwareImagePathProperty().get();
    return isNoImageChosen(path) ? std::string() : Poco::Path(path).absolute().toString();
}

void BlockKX51xx::applyMountingMatrices(Lock& lock)
{
    setSensorMountingMatrix(lock, 2, _mountingMatrixMag.get());
    setSensorMountingMatrix(lock, 1, _mountingMatrixAccGyr.get());
}

void BlockKX51xx::onMatrixChanging(const CvxMatrixXd& matrix)
{
    checkMatrix3x3(matrix);
}

void BlockKX51xx::onMagMatrixChanged()
{
    sendMatrix(2, _mountingMatrixMag);
}

void BlockKX51xx::onAccGyrMatrixChanged()
{
    sendMatrix(1, _mountingMatrixAccGyr);
}

void BlockKX51xx::sendMatrix(std::uint32_t type,
                             const Weft::Core::ValueProperty<CvxMatrixXd>& property)
{
    Lock lock(getSynchronizer(), nullptr);
    if (getDeviceClient())
        setSensorMountingMatrix(lock, type, property.get());
}

} // namespace Hub

// The device block of the KX51xx chips: which host adapter carries the
// chip's registers (the UART-to-SPI bridge first, its firmware checked
// against the SDK's image and flashed with OpenOCD when it differs, else
// another adapter kind), the device client over it, and the two mounting
// matrices sent to the chip. Connect and disconnect run under the device
// block's lock; the matrix callbacks take a disabler lock first.
#pragma once

#include "Hub/BlockDevice.h"
#include "Hub/BridgeFirmware.h"
#include "Hub/HostAdapterClient.h"
#include "Hub/VSensorFirmwareGenerator.h"

#include <chrono>
#include <memory>
#include <string>

namespace Hub
{

class BlockKX51xx : public BlockDevice
{
public:
    BlockKX51xx(const std::string& name, const std::string& imageSuffix);
    ~BlockKX51xx() override;

    DeviceClient* getDeviceClient() override { return _deviceClient.get(); }
    FirmwareGeneratorBase* getFirmwareGenerator() override { return &_firmwareGenerator; }
    void connectHostAdapter(Lock& lock) override;
    void applyMountingMatrices(Lock& lock) override;
    void disconnectDevice(Lock& lock) override;

    virtual std::unique_ptr<DeviceClient> createDeviceClient(HostAdapterClient& adapter) = 0;

    // An open adapter client, or after a flash a bridge client not opened.
    std::unique_ptr<HostAdapterClient> openHostAdapter();
    bool isBridgeFirmwareUpToDate(std::string& imagePath, const std::string& sdkDirectory);
    void flashBridgeFirmware(const std::string& imagePath, const std::string& sdkDirectory);
    // How long OpenOCD may run before it is stopped.
    void setFlashTimeLimit(std::chrono::milliseconds limit) { _flashTimeLimit = limit; }

    const Weft::Core::ValueProperty<std::string>& getHostAdapterProperty() const
    {
        return _hostAdapter;
    }

protected:
    // "FirmwareImagePath" made absolute; "" (no FLASH image loaded) when
    // none is chosen.
    std::string getFlashImagePath() const;

private:
    std::unique_ptr<HostAdapterClient> flashRequired(const std::string& port);
    void setConnectedAttributes(bool connected);
    void onMatrixChanging(const CvxMatrixXd& matrix);
    void onMagMatrixChanged();
    void onAccGyrMatrixChanged();
    void sendMatrix(std::uint32_t type, const Weft::Core::ValueProperty<CvxMatrixXd>& property);

    Weft::Core::ValueProperty<std::string> _hostAdapter;
    Weft::Core::ValueProperty<std::string> _serialPort;
    Weft::Core::ValueProperty<bool> _flashBridgeImage;
    Weft::Core::ValueProperty<CvxMatrixXd> _mountingMatrixMag;
    Weft::Core::ValueProperty<CvxMatrixXd> _mountingMatrixAccGyr;
    std::unique_ptr<HostAdapterClient> _adapterClient;
    std::unique_ptr<DeviceClient> _deviceClient;
    std::chrono::milliseconds _flashTimeLimit = BridgeFlasher::kDefaultTimeLimit;
    VSensorFirmwareGenerator _firmwareGenerator;
};

} // namespace Hub

// The device block of the Hubline hub: the serial port its client opens, the
// firmware image flashed before every connection, the mounting matrices of
// the magnetometer and of the accelerometer and gyroscope, and (in the
// Hubline plug-in) the firmware SDK chosen by name, which decides the
// default image, its suffix, the flash command and the firmware project.
// The board plug-ins build it without the SDK choice, for their board.
//
// Locking: connecting, flashing and the matrix pushes run under the block's
// synchronizer (a disabler lock), the SDK choice under the property's; the
// client and the generator are touched only there.
#pragma once

#include "Hub/BlockDevice.h"
#include "Hub/DeviceClientHbx.h"
#include "Hub/HBXFirmwareGenerator.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/StringProperty.h"

#include <chrono>
#include <memory>
#include <string>

namespace Hub
{

class BlockHBX : public BlockDevice
{
public:
    WEFT_BLOCK_TYPE(BlockHBX)

    static constexpr std::chrono::milliseconds kDefaultFlashTimeLimit{120000};

    // Poco::ExistsException "Only one <device> block can be used" while
    // another exists; the errors of selecting the default SDK.
    explicit BlockHBX(const std::string& name);
    ~BlockHBX() override;

    FirmwareGeneratorBase* getFirmwareGenerator() override { return &_generator; }
    HBXFirmwareGenerator& getGenerator() { return _generator; }
    DeviceClient* getDeviceClient() override { return _client.get(); }
    bool isDefaultImagePath(const Weft::Core::FileNameProperty& property) override;
    // Flashes the image (when one is set), then starts a new client on the port.
    void connectHostAdapter(Lock& lock) override;
    // The accelerometer, the gyroscope, then the magnetometer.
    void applyMountingMatrices(Lock& lock) override;
    void disconnectDevice(Lock& lock) override;

#ifdef HUBLINE_SDK_CHOICE
    // VLTN_DEFAULT_SDK_PATH, else VLTN_CURRENT_SDK_PATH (Poco::NotFoundException
    // naming it when unset).
    std::string getDefaultSdkLocation() const;
    // The folder of the SDK a "DeviceSdkName" stands for; see BlockHBXSdk.cpp.
    std::string locateSdk(const std::string& name) const;
#else
    // The board's image in the current SDK.
    virtual std::string getDefaultImagePath() const;
#endif
    // "FirmwareImagePath" to the SDK's default image.
    void resetFirmwareImagePath();
    // Runs the flash command on the image: Poco::FileNotFoundException
    // "Cannot find firmware image '<path>'", Poco::RuntimeException "Error
    // while flashing the firmware. See console dock for details." or
    // "Flashing did not finish within <n> s".
    void flashFirmware(const std::string& imagePath);
    void setFlashTimeLimit(std::chrono::milliseconds limit)
    {
        _flashTimeLimit = limit;
    }

private:
#ifdef HUBLINE_SDK_CHOICE
    struct SdkChoice
    {
        std::string directory;
        std::string variable; // that names the folder; "" for a folder given by name
        bool allowed = true;  // false: a folder outside the SDK roots
    };

    SdkChoice findSdk(const std::string& name) const;
    SdkChoice defaultSdk() const;
    void selectSdk(const SdkChoice& choice);
    void validateDeviceSdkName(const std::string& value);
    void onDeviceSdkNameChanged();
#endif
    void updateImageFilter();
    void onMountingMatrixMagChanged();
    void onMountingMatrixAccGyrChanged();
    void pushMatrices(bool accGyr, bool mag);
    const char* flashLogPrefix() const;

    Weft::Core::ValueProperty<std::string> _serialPort;
    Weft::Core::ValueProperty<CvxMatrixXd> _mountingMatrixMag;
    Weft::Core::ValueProperty<CvxMatrixXd> _mountingMatrixAccGyr;
#ifdef HUBLINE_SDK_CHOICE
    Weft::Core::StringProperty _deviceSdkName;
    // The variable the selected SDK was found through, for the image path.
    std::string _sdkVariable;
    bool _resetImageOnChange = false;
#endif
    HBXFirmwareGenerator _generator;
    std::unique_ptr<DeviceClientHbx> _client;
    std::chrono::milliseconds _flashTimeLimit = kDefaultFlashTimeLimit;
};

} // namespace Hub

// The EEPROM of a generation-3 pod, reached word by word through its register
// window: an image of the two user calibration sectors, the transfers between
// the user area, the manufacturer area and the image, and the firmware
// procedures run from the pod's protected area. Runs on the caller's thread.
#pragma once

#include "Tidelink/MemoryEEPROM.h"
#include "Tidelink/WindowEEPROM.h"

#include <array>
#include <cstdint>
#include <string>

namespace Tidelink
{

class Tumblet3;

class Tumblet3EEPROM : public WindowEEPROM
{
public:
    using Matrix = std::array<double, 9>; // row-major
    using Vector = std::array<double, 3>;

    enum Sensor
    {
        ACCELEROMETER = 0,
        MAGNETOMETER = 1,
        GYROSCOPE = 2
    };
    enum Area
    {
        USER_FIRST = 32,
        USER_SECOND = 33,
        MANUFACTURER = 34
    };

    // The pod contains this object and outlives it.
    explicit Tumblet3EEPROM(Tumblet3* pod);
    ~Tumblet3EEPROM() override;

    // Raise Poco::FileException "Invalid firmware file" or
    // Poco::NoPermissionException before any traffic. verify passes errors on;
    // upgrade turns them into Poco::IOException "Could not access sensor
    // EEPROM". Pod and controller end on channel 0 after an error.
    bool verify(unsigned startChannel, const std::string& imagePath) override;
    bool upgrade(unsigned startChannel, const std::string& imagePath) override;

    void readCalibration();
    void writeCalibration();
    void restoreFromManufacturer(bool acc, bool mag, bool gyro);
    void copyToManufacturer(bool acc, bool mag, bool gyro);

    // The image only; nothing reaches the pod.
    void getMatrix(int sensor, Matrix& matrix) const;
    void getVector(int sensor, Vector& vector) const;
    void setMatrix(int sensor, const Matrix& matrix);
    void setVector(int sensor, const Vector& vector);
    // Date and time now (UTC) and the pod's temperature in degrees Celsius.
    void setStamp(int sensor, double temperature);

    void beginWrite();
    void endWrite();
    void eraseSector(int code);
    void readIdBlock();
    void readBlock(int sensor, int area);
    void writeArea(int area);
    // Raises Poco::NoPermissionException or Poco::IOException when the pod
    // does not come back in its protected area.
    void switchToProtectedArea();

    const MemoryEEPROM& image() const { return _image; }

private:
    friend class Tumblet3Firmware;

    void eepromCommand(int code, int flag1, int flag2);
    const std::string& item(int blockBase, int address) const;
    std::uint8_t byteAt(int blockBase, int address) const;
    void readBlockInto(int blockBase, int source);
    void writeBlockFrom(int blockBase, int target);
    void writeUserAreas();

    Tumblet3* _pod;
    MemoryEEPROM _image;
};

} // namespace Tidelink

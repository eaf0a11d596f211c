// The firmware procedures of a generation-3 pod: the restart into its
// protected area, then the verification or upgrade of its EEPROM against an
// image file over a quiet channel.
#pragma once

#include <string>

namespace Tidelink
{

class FirmwareImage;
class Tumblet3;
class Tumblet3EEPROM;

class Tumblet3Firmware
{
public:
    Tumblet3Firmware(Tumblet3& pod, Tumblet3EEPROM& eeprom);

    void switchToProtectedArea();
    bool verify(unsigned startChannel, const std::string& imagePath);
    bool upgrade(unsigned startChannel, const std::string& imagePath);

private:
    void writeFirmware(FirmwareImage& image);

    Tumblet3& _pod;
    Tumblet3EEPROM& _eeprom;
};

} // namespace Tidelink

// A pod's EEPROM as far as firmware images go: compared with an image, or
// upgraded to it, over a quiet radio channel found from a start index.
#pragma once

#include <string>

namespace Tidelink
{

class TumbletEEPROM
{
public:
    virtual ~TumbletEEPROM();

    // True when the EEPROM holds every word of the image.
    virtual bool verify(unsigned startChannel, const std::string& imagePath) = 0;
    // True when afterwards every word of the image matches.
    virtual bool upgrade(unsigned startChannel, const std::string& imagePath) = 0;
};

} // namespace Tidelink

// The generation-2 radio pod (accelerometer and magnetometer): its register
// map, presets and conversions, and the EEPROM behind its register window.
#pragma once

#include "Tidelink/Tumblet2EEPROM.h"
#include "Tidelink/TumbletRF.h"

namespace Tidelink
{

class Tumblet2 : public TumbletRF
{
public:
    enum OwnRegister
    {
        RF_CTRL = 0x88
    };

    Tumblet2(Controller* controller, unsigned address);
    ~Tumblet2() override;

    // Every register 0 and in sync, with the RF_CTRL and LOWPWR_CTRL presets.
    void initRegisters() override;
    bool supportsAutoPower() override { return true; }
    bool supportsLed() override { return true; }
    double temperatureFromRaw(unsigned raw) override;
    double batteryVoltageFromRaw(unsigned raw) override;
    TumbletEEPROM& getEEPROM() override { return _eeprom; }
    const TumbletEEPROM& getEEPROM() const override { return _eeprom; }
    // Serials whose six hexadecimal digits start with "A", "1", "9" or "01"
    // belong to other pod types, except A00001..A0009F.
    bool checkSerialNumber(unsigned serial) override;
    int periodFactor() override { return 475; }
    double tickSeconds() override { return 7.5e-7; }

    Tumblet2EEPROM& eeprom() { return _eeprom; }

private:
    Tumblet2EEPROM _eeprom;
};

} // namespace Tidelink

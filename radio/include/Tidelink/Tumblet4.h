// The generation-4 radio pod (accelerometer, magnetometer and gyroscope): its
// register map, presets, conversions and sensor options, and the image of its
// calibration sector.
#pragma once

#include "Tidelink/Tumblet4EEPROM.h"
#include "Tidelink/TumbletRF.h"

namespace Tidelink
{

class Tumblet4 : public TumbletRF
{
public:
    enum OwnRegister
    {
        RF_CTRL = 0x88,
        EEPROM_CTRL = 0x8C,
        ACC_CTRL = 0x8D
    };

    Tumblet4(Controller* controller, unsigned address);
    ~Tumblet4() override;

    // Every register 0 and in sync, with the RF, power, range and gyroscope presets.
    void initRegisters() override;
    bool supportsAutoPower() override { return true; }
    bool supportsLed() override { return true; }
    double temperatureFromRaw(unsigned raw) override;
    double batteryVoltageFromRaw(unsigned raw) override;
    TumbletEEPROM& getEEPROM() override { return _eeprom; }
    const TumbletEEPROM& getEEPROM() const override { return _eeprom; }
    // Serials whose six hexadecimal digits start with "A", "1", "9" or "01"
    // belong to other pod types.
    bool checkSerialNumber(unsigned serial) override;
    int periodFactor() override { return 237; }
    double tickSeconds() override { return 1.5e-6; }

    const FieldId& accRangeField();
    const FieldId& gyroEnableField();
    const FieldId& gyroModeField();
    // Each writes its register at once.
    void setAccRange(int code);
    void setGyroEnabled(bool on);
    void setGyroMode(int mode);

    Tumblet4EEPROM& eeprom() { return _eeprom; }

private:
    Tumblet4EEPROM _eeprom;
};

} // namespace Tidelink

// The generation-3 radio pod (accelerometer, magnetometer and gyroscope): its
// register map, presets, conversions, firmware gates and sensor options, and
// the EEPROM behind its register window.
#pragma once

#include "Tidelink/Tumblet3EEPROM.h"
#include "Tidelink/TumbletRF.h"

namespace Tidelink
{

class Tumblet3 : public TumbletRF
{
public:
    // No RF_CTRL: this generation has none.
    enum OwnRegister
    {
        EEPROM_CTRL = 0x8C,
        ACC_CTRL = 0x8D,
        MAG_CTRL = 0x8E,
        GYR_CTRL = 0x8F
    };

    Tumblet3(Controller* controller, unsigned address);
    ~Tumblet3() override;

    // Every register 0 and in sync, with the power and sensor presets.
    void initRegisters() override;
    // Firmware 1.11 and 1.12 lack both options; raises when the version
    // cannot be read.
    bool supportsAutoPower() override;
    bool supportsLed() override { return supportsAutoPower(); }
    double temperatureFromRaw(unsigned raw) override;
    // The formula depends on the firmware; Poco::IOException "Error while
    // accessing the tmbl" when the version cannot be read.
    double batteryVoltageFromRaw(unsigned raw) override;
    TumbletEEPROM& getEEPROM() override { return _eeprom; }
    const TumbletEEPROM& getEEPROM() const override { return _eeprom; }
    // Serials whose six hexadecimal digits start with "A", "1", "9" or "01".
    bool checkSerialNumber(unsigned serial) override;
    int periodFactor() override { return 300; }
    double tickSeconds() override { return 1.5e-6; }

    virtual const FieldId& rebootField();
    virtual const FieldId& accRangeField();
    virtual const FieldId& gyroCtrl2Field();
    virtual const FieldId& gyroModeField();
    virtual const FieldId& gyroEnableField();
    virtual const FieldId& magRangeField();

    void setAccRange(unsigned code);
    void setMagRange(unsigned code);
    void setGyroEnabled(bool on);
    void setGyroMode(unsigned mode);
    // Reads every register of the image; the first failing read ends the scan.
    void readAllRegisters();
    // The pod restarts (into its protected area when asked for in the EEPROM).
    void reboot();

    Tumblet3EEPROM& eeprom() { return _eeprom; }

private:
    Tumblet3EEPROM _eeprom;
};

} // namespace Tidelink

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
    enum RegisterNumber
    {
        VERSION = 0x80,
        SAMPLE_PERIOD = 0x81,
        MAGRST_CTRL = 0x82,
        TEST_CTRL = 0x83,
        TDMA_DELAY = 0x84,
        EEPROM_OFFSET = 0x85,
        ID = 0x86,
        RF_CHANNEL = 0x87,
        VBATT = 0x89,
        VTEMP = 0x8A,
        LOWPWR_CTRL = 0x8B,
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
    const FieldId& streamEnableField() override;
    const FieldId& samplePeriodField() override;
    const FieldId& tdmaSlotField() override;
    const FieldId& ledField() override;
    const FieldId& autoPowerField() override;
    const FieldId& temperatureField() override;
    const FieldId& batteryField() override;
    const FieldId& versionMinorField() override;
    const FieldId& versionMajorField() override;
    double temperatureFromRaw(unsigned raw) override;
    // The formula depends on the firmware; Poco::IOException "Error while
    // accessing the tmbl" when the version cannot be read.
    double batteryVoltageFromRaw(unsigned raw) override;
    TumbletEEPROM& getEEPROM() override { return _eeprom; }
    const TumbletEEPROM& getEEPROM() const override { return _eeprom; }
    // Serials whose six hexadecimal digits start with "A", "1", "9" or "01".
    bool checkSerialNumber(unsigned serial) override;
    const FieldId& rfChannelField() override;
    const FieldId& streamEnable2Field() override;
    const FieldId& resetField() override;
    const FieldId& tdmaDelayField() override;
    const FieldId& hardwareTypeField() override;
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

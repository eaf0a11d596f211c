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
        RF_CTRL = 0x88,
        VBATT = 0x89,
        VTEMP = 0x8A,
        LOWPWR_CTRL = 0x8B,
        EEPROM_CTRL = 0x8C,
        ACC_CTRL = 0x8D
    };

    Tumblet4(Controller* controller, unsigned address);
    ~Tumblet4() override;

    // Every register 0 and in sync, with the RF, power, range and gyroscope presets.
    void initRegisters() override;
    bool supportsAutoPower() override { return true; }
    bool supportsLed() override { return true; }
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
    double batteryVoltageFromRaw(unsigned raw) override;
    TumbletEEPROM& getEEPROM() override { return _eeprom; }
    const TumbletEEPROM& getEEPROM() const override { return _eeprom; }
    // Serials whose six hexadecimal digits start with "A", "1", "9" or "01"
    // belong to other pod types.
    bool checkSerialNumber(unsigned serial) override;
    const FieldId& rfChannelField() override;
    const FieldId& streamEnable2Field() override;
    const FieldId& resetField() override;
    const FieldId& tdmaDelayField() override;
    const FieldId& hardwareTypeField() override;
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

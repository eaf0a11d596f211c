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
        LOWPWR_CTRL = 0x8B
    };

    Tumblet2(Controller* controller, unsigned address);
    ~Tumblet2() override;

    // Every register 0 and in sync, with the RF_CTRL and LOWPWR_CTRL presets.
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
    // belong to other pod types, except A00001..A0009F.
    bool checkSerialNumber(unsigned serial) override;
    const FieldId& rfChannelField() override;
    const FieldId& streamEnable2Field() override;
    const FieldId& resetField() override;
    const FieldId& tdmaDelayField() override;
    const FieldId& hardwareTypeField() override;
    int periodFactor() override { return 475; }
    double tickSeconds() override { return 7.5e-7; }

    Tumblet2EEPROM& eeprom() { return _eeprom; }

private:
    Tumblet2EEPROM _eeprom;
};

} // namespace Tidelink

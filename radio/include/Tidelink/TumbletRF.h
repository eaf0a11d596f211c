// A radio pod reached through a USB radio controller and addressed by its
// 24-bit serial number. The controller is not owned and must outlive the pod.
#pragma once

#include "Tidelink/Tumblet.h"

namespace Tidelink
{

class Controller;
class TumbletEEPROM;

class TumbletRF : public Tumblet
{
public:
    // Registers every radio generation has at the same number, besides the
    // shared ones.
    enum RadioRegister
    {
        MAGRST_CTRL = 0x82,
        TDMA_DELAY = 0x84,
        EEPROM_OFFSET = 0x85,
        RF_CHANNEL = 0x87,
        VTEMP = 0x8A
    };

    ~TumbletRF() override;

    // Reads only while the controller is idle and the register is out of sync.
    void refreshRegister(Register& reg) override;
    double periodUnit() override { return tickSeconds(); }
    // As many tries as fit in two seconds of the controller's register tries.
    int defaultTries() override;
    void beforeRead() override;
    void beforeWrite() override;
    void startStreaming() override;
    // The state is 0 afterwards even when the write fails.
    void stopStreaming() override;
    const FieldId& ledField() override;
    const FieldId& autoPowerField() override;
    const FieldId& temperatureField() override;
    virtual TumbletEEPROM& getEEPROM() = 0;
    virtual const TumbletEEPROM& getEEPROM() const = 0;
    virtual bool checkSerialNumber(unsigned serial) = 0;
    virtual const FieldId& rfChannelField();
    virtual const FieldId& streamEnable2Field();
    virtual const FieldId& resetField();
    virtual const FieldId& tdmaDelayField();
    virtual const FieldId& hardwareTypeField();
    // TDMA delay units per slot.
    virtual int periodFactor() = 0;
    virtual double tickSeconds() = 0;

    unsigned getAddress() const { return _address; }
    Controller* getController() const { return _controller; }

    void setRfChannel(int index);
    // The pod restarts; the image goes back to its power-on state.
    void reset();
    void readVersionFields(int& type, int& major, int& minor);
    bool tryReadVersionFields(int& type, int& major, int& minor);
    void getFirmwareVersion(int& major, int& minor);
    void getHardwareType(int& type);
    // With scan, a pod that does not answer is looked for on channels 1..21
    // and told to come back to the controller's channel.
    bool readVersionRegister(bool scan);

protected:
    TumbletRF(Controller* controller, unsigned address);

    // The shared registers and those every radio generation lays out alike;
    // EEPROM_OFFSET differs between generations and is left to each.
    void addRadioRegisters();
    // Every register 0 and in sync, with the power presets of every generation.
    void presetRadioRegisters();
    // Whether the serial's six hexadecimal digits start with "A", "1", "9" or
    // "01", the prefixes that tell the generations' serials apart.
    static bool hasTypePrefix(unsigned serial);

private:
    unsigned readBack(const FieldId& id) { return fieldOf(id).getValue(true); }

    unsigned _address;
    Controller* _controller;
};

} // namespace Tidelink

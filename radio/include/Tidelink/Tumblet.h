// A radio pod in the abstract: its register image, its frequency, options
// and streaming state. Each generation says where its fields are through the
// field-naming operations; those that sit alike in every pod answer here.
// Used by one thread at a time.
#pragma once

#include "Tidelink/FieldId.h"
#include "Tidelink/Hardware.h"

namespace Tidelink
{

class Tumblet : public Hardware
{
public:
    // Registers every pod has at the same number.
    enum SharedRegister
    {
        VERSION = 0x80,
        SAMPLE_PERIOD = 0x81,
        TEST_CTRL = 0x83,
        ID = 0x86,
        VBATT = 0x89,
        LOWPWR_CTRL = 0x8B
    };

    ~Tumblet() override;

    virtual bool supportsAutoPower() = 0;
    virtual bool supportsLed() = 0;
    virtual void setFrequency(unsigned hz);
    // Infinite for a sample period of 0.
    virtual double getFrequency();
    // Brings the register's read-back up to date where the device allows it.
    virtual void refreshRegister(Register& reg) = 0;
    virtual const FieldId& streamEnableField();
    virtual const FieldId& samplePeriodField();
    virtual const FieldId& tdmaSlotField();
    virtual const FieldId& ledField() = 0;
    virtual const FieldId& autoPowerField() = 0;
    virtual const FieldId& temperatureField() = 0;
    virtual const FieldId& batteryField();
    virtual const FieldId& versionMinorField();
    virtual const FieldId& versionMajorField();
    virtual double temperatureFromRaw(unsigned raw) = 0;
    virtual double batteryVoltageFromRaw(unsigned raw) = 0;
    // Seconds per unit of the sample period.
    virtual double periodUnit() = 0;
    virtual int defaultTries() { return 30; }
    virtual void beforeRead() {}
    virtual void beforeWrite() {}
    // Both set the state themselves.
    virtual void startStreaming() = 0;
    virtual void stopStreaming() = 0;

    // Tries 0 means defaultTries().
    void read(Register& reg, int tries);
    void write(Register& reg, int tries, bool expectReply);
    void writeField(const FieldId& id, unsigned value, int tries);

    // 0 idle, 1 streaming.
    int getState() const { return _state; }
    void setState(int state);
    void setTdmaSlot(int slot);
    // Raise Poco::Util::IncompatibleOptionsException, sending nothing, when
    // the pod's firmware lacks the option.
    void setAutoPower(int mode);
    void setLedEnabled(bool on);
    // Reads the temperature register whatever its state; degrees Celsius.
    double readTemperature();

    Register& registerOf(const FieldId& id) { return getRegister(id.registerNumber); }
    RegisterField& fieldOf(const FieldId& id);

protected:
    Tumblet(Protocol* protocol, std::uint8_t writeCode, std::uint8_t readCode);

    // VERSION, SAMPLE_PERIOD, TEST_CTRL, VBATT and the slot and stream bits
    // of ID, which no pod lays out otherwise.
    void addSharedRegisters();

    void setStateValue(int state) { _state = state; }

private:
    int triesOrDefault(int tries) { return tries == 0 ? defaultTries() : tries; }

    int _state = 0;
};

} // namespace Tidelink

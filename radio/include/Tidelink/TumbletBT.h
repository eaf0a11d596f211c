// A pod paired over Bluetooth and reached through its own serial port: it
// answers register commands itself and sends its data frames without a
// radio controller. Streaming is one bit of ID, switched by blind writes.
// The protocol is not owned and must outlive the pod. Used by one thread at
// a time.
#pragma once

#include "Tidelink/Tumblet.h"

#include <string>

namespace Tidelink
{

class TumbletBT : public Tumblet
{
public:
    // Not at the radio pods' number.
    enum OwnRegister
    {
        VTEMP = 0x9A
    };

    // Sent to the pod 10 times to start and 30 times to stop: nothing
    // confirms them, so repetition stands in for an answer.
    static constexpr int kStartWrites = 10;
    static constexpr int kStopWrites = 30;
    static constexpr std::uint8_t kDataFrameId = 1;

    ~TumbletBT() override;

    // The constructor builds the image; nothing to set afterwards.
    void initRegisters() override {}
    bool supportsAutoPower() override { return true; }
    bool supportsLed() override { return true; }
    // Reads only while idle and out of sync.
    void refreshRegister(Register& reg) override;
    const FieldId& ledField() override;
    const FieldId& autoPowerField() override;
    const FieldId& temperatureField() override;
    double temperatureFromRaw(unsigned raw) override;
    double batteryVoltageFromRaw(unsigned raw) override;
    double periodUnit() override { return _periodUnit; }
    void startStreaming() override;
    // The state is 0 before the first stop write goes out.
    void stopStreaming() override;

    // Reads VERSION only while both version fields read back 0.
    void getFirmwareVersion(int& major, int& minor);
    // One data frame's payload while streaming; false on a time-out, on
    // frames of other ids and on any channel error.
    bool readFrame(std::string& payload);

    int getFramePayloadSize() const { return _framePayloadSize; }

protected:
    TumbletBT(Protocol& protocol, double periodUnit, int framePayloadSize);

private:
    void writeBlind(int times);

    double _periodUnit;
    int _framePayloadSize;
};

} // namespace Tidelink

// The USB radio controller: its register image and what the pod blocks need
// of it (RF channel, frame mode and rate, the four radio states, pod
// selection, data and serial frames, pairing and channel scans). Used by one
// thread at a time; every wait goes through Poco::DeviceIO::Sleeper.
#pragma once

#include "Tidelink/Hardware.h"

#include <string>

namespace Tidelink
{

class Controller : public Hardware
{
public:
    enum RegisterNumber
    {
        VERSION = 0,
        TDMA_PERIOD = 1,
        RF_CHANNEL = 2,
        SLAVE_ADDR_MSB = 3,
        SLAVE_ADDR_LSB = 4,
        PAIRING_CTRL = 5,
        TEST = 6,
        EEPROM_DATA = 7,
        EEPTROM_CTRL = 8,
        FRAME_MODE = 9,
        EEPROM_ADDR = 10,
        SYNC_CTRL = 11,
        FWU_VERSION = 12
    };
    // Channel indices run 0..31; getRfChannel() gives this for a code not in the table.
    static constexpr int kNoChannel = 32;
    static int channelCode(int index);

    ~Controller() override;

    // Every register 0 and in sync; RF_CHANNEL fields 1 and 2 preset to 3.
    void initRegisters() override;
    virtual void setSyncMode(int mode) = 0;
    virtual int getSyncMode() = 0;
    virtual void setFrequency(unsigned hz);
    virtual int getFrequencyRounded();
    virtual double getFrequency();
    virtual unsigned getSerialNumber() { return 0; }
    virtual bool verifyEEPROM(const std::string& path);
    virtual bool upgradeEEPROM(const std::string& path);
    // Milliseconds one register try takes; the pods derive their tries from it.
    virtual int tryDuration() = 0;
    virtual int tickNanoseconds() = 0;

    void getFirmwareVersion(int& major, int& minor);
    int getHardwareType();
    int compareFirmwareVersion(int major, int minor);
    void setRfChannel(int index);
    int getRfChannel();
    // 0: 16-byte data frames, 1: 22-byte frames.
    void setFrameMode(int mode);
    int getFrameSize() const { return _frameSize; }
    int getState() const { return _state; }
    void setState(int state);
    // Tells the controller which pod (24-bit serial) later pod commands mean.
    void selectPod(unsigned address);
    bool readDataFrame(std::string& out);
    bool readPodSerialNumber(unsigned& out);
    bool waitPodSerialNumber(unsigned& out, int seconds);
    bool checkLink();

    bool probeChannel(int index, bool listening);
    bool isChannelQuiet(int milliseconds);
    // Raise Poco::NoPermissionException for a start of 32 or more.
    bool findFreeChannel(unsigned start, int* out);
    bool findQuietChannel(unsigned start, int* out);

protected:
    explicit Controller(Protocol* protocol);

    void write(int number, int tries, bool expectReply);
    void read(int number, int tries);
    unsigned field(int number, int index, bool readBack);
    void setField(int number, int index, unsigned value);

private:
    void startPairing();
    void stopPairing();
    void enterState2();
    void leaveState2();
    void enterState3();
    void leaveState3();
    void leaveState();
    // Reads raw data of the size until an empty read (or two, as given) or
    // the bound; true when it ended on empty reads.
    bool drain(int size, int emptyReads);
    int channelTimeout();
    template <class Probe> bool scan(unsigned start, int* out, Probe probe);

    int _state = 0;
    bool _podSelected = false;
    int _frameSize = 16;
    int _scanFrameMode = 0;
};

} // namespace Tidelink

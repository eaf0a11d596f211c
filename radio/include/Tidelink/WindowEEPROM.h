// A pod EEPROM reached word by word through the pod's 128-byte register
// window, whose page (EEPROM_OFFSET) is written only when it changes. Wider
// values travel most significant word first. Runs on the caller's thread.
#pragma once

#include "Tidelink/TumbletEEPROM.h"

#include <cstdint>

namespace Tidelink
{

class TumbletRF;

class WindowEEPROM : public TumbletEEPROM
{
public:
    ~WindowEEPROM() override;

    int readWord(int address);
    // Poco::IOException "Could not write EEPROM word: <hex address>" when the
    // word never reads back as written.
    void writeWord(int address, int value);
    std::uint32_t readUInt32(int address);
    void writeUInt32(int address, std::uint32_t value);
    double readDouble(int address);
    void writeDouble(int address, double value);

    int currentPage() const { return _currentPage; }
    // A pod restart clears its window page; the next access selects it again.
    void forgetPage() { _currentPage = -1; }

protected:
    // The pod contains this object and outlives it. settleMilliseconds: the
    // wait after a word is written, before it is read back.
    WindowEEPROM(TumbletRF& pod, int settleMilliseconds);

    // False when the word never read back as written.
    bool tryWriteWord(int address, int value);
    // Sent before every attempt to write a word, where the pod wants it.
    virtual void prepareWordWrite() {}

private:
    void selectPage(int address);

    TumbletRF& _windowPod;
    int _settleMilliseconds;
    int _currentPage = -1;
};

} // namespace Tidelink

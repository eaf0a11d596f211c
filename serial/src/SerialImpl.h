// The open port behind a serial::Serial: its path, settings, time-outs and
// the two locks that keep reads, and writes, from overlapping.
#pragma once

#include "serial/Serial.h"

#include "Util/Devices/TermiosPort.h"

#include <mutex>

namespace serial
{

class Serial::SerialImpl
{
public:
    SerialImpl(const std::string& port, std::uint32_t baudRate, std::uint32_t dataBits,
               std::uint32_t parity, std::uint32_t stopBits, std::uint32_t flowControl);
    virtual ~SerialImpl();

    void open();
    void applySettings();
    void setTimeouts(const PortTimeouts& timeouts);

    std::size_t read(char* buffer, std::size_t size);
    std::size_t write(const char* data, std::size_t length);

    void lockRead();
    void unlockRead();
    void lockWrite();
    void unlockWrite();

private:
    std::string _port;
    Util::Devices::TermiosPort _handle;
    bool _isOpen = false;
    PortTimeouts _timeouts;
    std::uint32_t _baudRate;
    std::uint32_t _parity;
    std::uint32_t _dataBits;
    std::uint32_t _stopBits;
    std::uint32_t _flowControl;
    std::mutex _readMutex;  // held through a read
    std::mutex _writeMutex; // held through a write
};

} // namespace serial

// One serial port, open for the object's whole life: the constructor opens
// and configures it, the destructor closes it. Reads and writes may run at
// the same time from two threads; two reads, or two writes, take turns.
#pragma once

#include "serial/IOException.h"
#include "serial/PortTimeouts.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace serial
{

class Serial
{
public:
    // The path is opened unchanged. Codes: data bits 5 to 8; parity 0 none,
    // 1 odd, 2 even; stop bits 1 one, 2 one and a half; flow control 0 none,
    // 1 software, 2 hardware, any other leaves the port's handshake as it is.
    // Throws IOException, or std::invalid_argument for a code out of range;
    // nothing stays open then.
    Serial(const std::string& port, std::uint32_t baudRate, PortTimeouts timeouts,
           std::uint32_t dataBits, std::uint32_t parity, std::uint32_t stopBits,
           std::uint32_t flowControl);
    virtual ~Serial();
    Serial(const Serial&) = delete;
    Serial& operator=(const Serial&) = delete;

    // Up to size bytes, as many as arrived within the time-outs.
    std::string read(std::size_t size);
    // How many bytes the port took within the time-outs.
    std::size_t write(const std::string& data);

private:
    class SerialImpl;
    std::unique_ptr<SerialImpl> _impl;
};

} // namespace serial

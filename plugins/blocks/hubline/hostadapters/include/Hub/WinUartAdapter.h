// The hub's serial line on a tty through the serial routines: 8N1 at the
// set rate (2,000,000 baud by default), no flow control or RTS/CTS, reads
// that return at once with what is waiting.
#pragma once

#include "Hub/UartHostAdapter.h"
#include "Hub/serial_port.h"
#include "Hub/serial_routines.h"

#include <string>

namespace Hub
{

class WinUartAdapter : public UartHostAdapter
{
public:
    // A bare name is a device under /dev.
    explicit WinUartAdapter(const std::string& portName);
    ~WinUartAdapter() override;

    // OpenExcept when the port cannot be opened, ConfigExcept when its time-outs
    // cannot be set.
    void open() override;
    void close() override;
    int read(std::uint8_t* buffer, std::uint32_t capacity) override;
    int write(const std::uint8_t* buffer, std::uint32_t length) override;
    void setBaudRate(std::uint32_t baud) override { _baudRate = baud; }
    // Modes 0, 1 and 2; others change nothing.
    void setFlowControl(int mode) override;

    // A bare name is a device under /dev; used by the next open.
    void setPortName(const std::string& portName);
    const std::string& getPortName() const { return _portName; }
    std::uint32_t getBaudRate() const { return _baudRate; }
    int getFlowControl() const { return _flowControl; }
    bool isOpen() const { return _port != nullptr; }

protected:
    // What a line on the serial routines may vary: its open failure's log
    // line (with the port), its write time-out constant and whether a
    // failure to set the time-outs fails the open.
    struct Variant
    {
        const char* openFailure;
        std::uint32_t writeConstantMs;
        bool timeoutsRequired;
    };
    WinUartAdapter(const std::string& portName, const Variant& variant);
    serial_port* getPort() const { return _port; }

private:
    Variant _variant;
    serial_port* _port = nullptr;
    std::string _portName;
    std::uint32_t _baudRate = 2000000;
    int _flowControl = kFlowNone;
};

} // namespace Hub

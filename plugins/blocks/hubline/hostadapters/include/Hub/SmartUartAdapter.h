// The hub's line as the port name decides when it is built: the FT232R
// mapped to that port through the FTDI library when there is one, else the
// tty. With an empty name and exactly one FT232R connected, that device.
#pragma once

#include "Hub/UartHostAdapter.h"

#include <memory>
#include <string>

namespace Hub
{

class SmartUartAdapter : public UartHostAdapter
{
public:
    explicit SmartUartAdapter(const std::string& portName);
    ~SmartUartAdapter() override;

    void open() override { _chosen->open(); }
    void close() override { _chosen->close(); }
    int read(std::uint8_t* buffer, std::uint32_t capacity) override
    {
        return _chosen->read(buffer, capacity);
    }
    int write(const std::uint8_t* buffer, std::uint32_t length) override
    {
        return _chosen->write(buffer, length);
    }
    void setBaudRate(std::uint32_t baud) override { _chosen->setBaudRate(baud); }
    void setFlowControl(int mode) override { _chosen->setFlowControl(mode); }

    // The adapter chosen at construction.
    UartHostAdapter& getChosen() { return *_chosen; }

private:
    std::unique_ptr<UartHostAdapter> _chosen;
};

} // namespace Hub

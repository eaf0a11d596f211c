// A host adapter that is a byte stream (a serial line to the hub) rather than
// a register bus: read what is waiting, write bytes, and the line settings the
// next open uses. The register operations mean nothing here.
#pragma once

#include "Hub/HostAdapter.h"

#include <cstdint>

namespace Hub
{

class UartHostAdapter : public HostAdapter
{
public:
    static constexpr int kBusUart = 3;

    // Flow-control modes; DTR/DSR only on the FT232R.
    static constexpr int kFlowNone = 0;
    static constexpr int kFlowXonXoff = 1;
    static constexpr int kFlowRtsCts = 2;
    static constexpr int kFlowDtrDsr = 3;

    int getBusType() override { return kBusUart; }
    void readReg(std::uint8_t, std::uint8_t*, std::uint32_t) override {}
    void writeReg(std::uint8_t, const std::uint8_t*, std::uint32_t) override {}
    int getMaxReadSize() override { return 0; }
    int getMaxWriteSize() override { return 0; }

    // The bytes waiting, at most capacity, without waiting (0 when none);
    // TransportExcept when the line fails.
    virtual int read(std::uint8_t* buffer, std::uint32_t capacity) = 0;
    // TransportExcept when the line fails.
    virtual int write(const std::uint8_t* buffer, std::uint32_t length) = 0;
    virtual void setBaudRate(std::uint32_t) {}
    virtual void setFlowControl(int) {}
};

} // namespace Hub

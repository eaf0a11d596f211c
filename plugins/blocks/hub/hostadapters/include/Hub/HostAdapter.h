// A board or USB dongle that turns the PC's register reads and writes into
// SPI or I2C transfers to the sensor-hub chip, and the process-wide current
// adapter. Adapters take no locks: one thread uses one adapter at a time.
#pragma once

#include "Hub/host_serif.h"

#include <cstdint>
#include <exception>
#include <string>

namespace Hub
{

class HostAdapter
{
public:
    struct Except : std::exception
    {
        const char* what() const noexcept override { return "HostAdapter: unspecified error"; }
    };
    struct NotFoundExcept : Except
    {
        const char* what() const noexcept override { return "HostAdapter: not found"; }
    };
    struct OpenExcept : Except
    {
        const char* what() const noexcept override { return "HostAdapter: open error"; }
    };
    struct TransportExcept : Except
    {
        const char* what() const noexcept override { return "HostAdapter: transport error"; }
    };
    struct ConfigExcept : Except
    {
        const char* what() const noexcept override { return "HostAdapter: config error"; }
    };

    static constexpr int kBusI2c = 1;
    static constexpr int kBusSpi = 2;

    HostAdapter() = default;
    HostAdapter(const HostAdapter&) = delete;
    HostAdapter& operator=(const HostAdapter&) = delete;
    // An adapter that still holds its device closes it.
    virtual ~HostAdapter() = default;

    virtual int getBusType() = 0;
    // Finds and opens the device: NotFoundExcept, OpenExcept or TransportExcept.
    virtual void open() = 0;
    // A closed adapter ignores it.
    virtual void close() = 0;
    // TransportExcept on failure.
    virtual void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) = 0;
    virtual void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) = 0;
    virtual int getMaxReadSize() = 0;
    virtual int getMaxWriteSize() = 0;
    // One text setting, before open; true when the adapter took the key.
    virtual bool setConfig(const std::string& key, const std::string& value);
};

// A transfer longer than the adapter's buffer: "<where> - data length too big
// (length > limit)" in the driver log and TransportExcept; nothing is sent.
void checkTransferLength(const char* where, std::uint32_t length, int limit);

// Fills the record with forwarders to the adapter and its bus type and limits.
void fillHostSerif(HostAdapter& adapter, host_serif& record);
// The same for the current adapter (zeros when there is none).
void fillHostSerifGlobal(host_serif_global& record);

HostAdapter* getCurrentHostAdapter();
void setCurrentHostAdapter(HostAdapter* adapter);

} // namespace Hub

// Owns one host adapter: opens it once, turns its failures into exceptions
// with texts for the user, and hands it to the chip driver as host_serif.
// Every client made becomes the current adapter's owner; deleting any
// client clears the current adapter. One thread at a time.
#pragma once

#include "Hub/HostAdapter.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

namespace Hub
{

class HostAdapterClient
{
public:
    class NotFoundException : public std::runtime_error
    {
    public:
        NotFoundException() : std::runtime_error("Cannot find the device") {}
    };
    class OpenException : public std::runtime_error
    {
    public:
        OpenException() : std::runtime_error("Cannot open the device") {}
    };
    class ProtocolException : public std::runtime_error
    {
    public:
        ProtocolException() : std::runtime_error("Cannot communicate with the device") {}
    };

    HostAdapterClient(const HostAdapterClient&) = delete;
    HostAdapterClient& operator=(const HostAdapterClient&) = delete;
    // Closes an opened adapter, deletes it and clears the current adapter.
    virtual ~HostAdapterClient();

    virtual std::string getName() const = 0;

    // Opens the adapter unless already open. Failures become NotFoundException,
    // OpenException, ProtocolException, or std::runtime_error "Unknown
    // exception"; the client then stays unopened.
    void open();
    bool isOpen() const { return _opened; }

    HostAdapter& getAdapter() { return *_adapter; }
    const host_serif& getHostSerif() const { return _serif; }
    const host_serif_global& getHostSerifGlobal() const { return _serifGlobal; }

protected:
    // Takes the adapter, makes it current and fills both records; no device
    // is touched.
    explicit HostAdapterClient(std::unique_ptr<HostAdapter> adapter);

private:
    void fillRecords();

    std::unique_ptr<HostAdapter> _adapter;
    host_serif _serif{};
    host_serif_global _serifGlobal{};
    bool _opened = false;
};

class HostAdapterClientUartSpiBridge : public HostAdapterClient
{
public:
    HostAdapterClientUartSpiBridge();
    std::string getName() const override { return "SPI_Bridge"; }
    // As the adapter's "port" setting.
    void setPort(const std::string& port);
};

// The USB adapters; a kind whose vendor library is missing finds no device.
class HostAdapterClientAardvark : public HostAdapterClient
{
public:
    HostAdapterClientAardvark();
    std::string getName() const override { return "Aardvark"; }
};

class HostAdapterClientCheetah : public HostAdapterClient
{
public:
    HostAdapterClientCheetah();
    std::string getName() const override { return "Cheetah"; }
};

class HostAdapterClientFt4222Spi : public HostAdapterClient
{
public:
    HostAdapterClientFt4222Spi();
    std::string getName() const override { return "FT4222 SPI"; }
};

// Each makes a client of its kind and opens it: the open client, or null
// when no device of the kind was found. Other failures pass to the caller.
std::unique_ptr<HostAdapterClient> tryOpenUartSpiBridge();
std::unique_ptr<HostAdapterClient> tryOpenAardvark();
std::unique_ptr<HostAdapterClient> tryOpenCheetah();
std::unique_ptr<HostAdapterClient> tryOpenFt4222Spi();

// The first kind that finds a device, in the order bridge, Aardvark,
// Cheetah, FT4222; null when none does.
std::unique_ptr<HostAdapterClient> findHostAdapterClient();

// Major, minor, patch and build of the current adapter's bridge firmware;
// all 0xFF when no bridge adapter is current.
void getBridgeFirmwareVersion(std::uint8_t version[4]);

} // namespace Hub

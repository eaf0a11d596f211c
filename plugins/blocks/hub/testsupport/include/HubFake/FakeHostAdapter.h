// A host adapter that reaches a register target directly, for the tests of
// the driver and the clients: bus type and transfer limits as set, time
// from Poco::DeviceIO::Clock, and every transfer recorded.
#pragma once

#include "Hub/HostAdapter.h"
#include "Hub/HostAdapterClient.h"
#include "HubFake/RegisterTarget.h"

#include <memory>
#include <string>
#include <vector>

namespace HubFake
{

class FakeHostAdapter : public Hub::HostAdapter
{
public:
    // One transfer as it reached the adapter.
    struct Transfer
    {
        bool write;
        std::uint8_t reg;
        std::string bytes; // written, or read
    };

    explicit FakeHostAdapter(std::shared_ptr<RegisterTarget> target, int busType = kBusSpi,
                             int maxReadSize = 4096, int maxWriteSize = 48);

    int getBusType() override { return _busType; }
    void open() override { ++_opens; }
    void close() override { ++_closes; }
    // TransportExcept when the target refuses the transfer.
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override;
    void writeReg(std::uint8_t reg, const std::uint8_t* data, std::uint32_t length) override;
    int getMaxReadSize() override { return _maxReadSize; }
    int getMaxWriteSize() override { return _maxWriteSize; }

    void setTarget(std::shared_ptr<RegisterTarget> target) { _target = std::move(target); }
    void setBusType(int busType) { _busType = busType; }
    void setLimits(int maxReadSize, int maxWriteSize);
    const std::vector<Transfer>& transfers() const { return _transfers; }
    void clearTransfers() { _transfers.clear(); }
    int opens() const { return _opens; }
    int closes() const { return _closes; }

private:
    std::shared_ptr<RegisterTarget> _target;
    int _busType;
    int _maxReadSize;
    int _maxWriteSize;
    std::vector<Transfer> _transfers;
    int _opens = 0;
    int _closes = 0;
};

// The stand-in adapter behind an adapter client, as the device clients take it.
class FakeHostAdapterClient : public Hub::HostAdapterClient
{
public:
    explicit FakeHostAdapterClient(std::shared_ptr<RegisterTarget> target,
                                   int busType = Hub::HostAdapter::kBusSpi)
        : Hub::HostAdapterClient(std::make_unique<FakeHostAdapter>(std::move(target), busType))
    {
    }
    std::string getName() const override { return "Fake"; }
    FakeHostAdapter& fake() { return static_cast<FakeHostAdapter&>(getAdapter()); }
};

} // namespace HubFake

// Adapter clients over a stand-in adapter: opening once, closing what was
// opened, the current adapter, exception translation and the host_serif
// records.
#include "Hub/HostAdapterClient.h"
#include "Hub/UartSpiBridgeAdapter.h"

#include "HubFake/DriverLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using Hub::HostAdapter;
using Hub::HostAdapterClient;

namespace
{

// What happened to a stand-in adapter; outlives it.
struct Calls
{
    int opens = 0;
    int closes = 0;
    int reads = 0;
};

class StandInAdapter : public HostAdapter
{
public:
    StandInAdapter(Calls& calls, int busType) : _calls(calls), _busType(busType) {}

    std::function<void()> onOpen = [] {};
    bool readFails = false;

    int getBusType() override { return _busType; }
    void open() override
    {
        ++_calls.opens;
        onOpen();
        _reads = 256;
        _writes = 32;
    }
    void close() override { ++_calls.closes; }
    void readReg(std::uint8_t reg, std::uint8_t* data, std::uint32_t length) override
    {
        ++_calls.reads;
        if (readFails)
            throw TransportExcept();
        for (std::uint32_t i = 0; i < length; ++i)
            data[i] = static_cast<std::uint8_t>(reg + i);
    }
    void writeReg(std::uint8_t, const std::uint8_t*, std::uint32_t) override
    {
        throw std::logic_error("not a HostAdapter exception");
    }
    int getMaxReadSize() override { return _reads; }
    int getMaxWriteSize() override { return _writes; }

private:
    Calls& _calls;
    int _busType;
    int _reads = 0;
    int _writes = 0;
};

class StandInClient : public HostAdapterClient
{
public:
    explicit StandInClient(Calls& calls, int busType = HostAdapter::kBusSpi)
        : HostAdapterClient(std::make_unique<StandInAdapter>(calls, busType))
    {
    }
    std::string getName() const override { return "Stand-in"; }
    StandInAdapter& adapter() { return static_cast<StandInAdapter&>(getAdapter()); }
};

} // namespace

TEST(HostAdapterClientTest, OpensOnceAndClosesOnlyWhatItOpened)
{
    Calls calls;
    {
        StandInClient client(calls);
        EXPECT_EQ(Hub::getCurrentHostAdapter(), &client.getAdapter());
        EXPECT_EQ(client.getHostSerif().maxReadSize, 0) << "limits come with opening";
        client.open();
        client.open();
        EXPECT_EQ(calls.opens, 1);
        EXPECT_TRUE(client.isOpen());
        EXPECT_EQ(client.getHostSerif().maxReadSize, 256);
        EXPECT_EQ(client.getHostSerif().maxWriteSize, 32);
        EXPECT_EQ(client.getHostSerifGlobal().maxReadSize, 256);
    }
    EXPECT_EQ(calls.closes, 1);
    EXPECT_EQ(Hub::getCurrentHostAdapter(), nullptr);

    Calls unopened;
    {
        StandInClient client(unopened);
    }
    EXPECT_EQ(unopened.closes, 0);
}

TEST(HostAdapterClientTest, AdapterFailuresBecomeTheClientsExceptions)
{
    struct Case
    {
        std::function<void()> thrower;
        const char* text;
        std::function<bool(const std::exception&)> isKind;
    };
    const Case cases[] = {
        {[] { throw HostAdapter::NotFoundExcept(); }, "Cannot find the device",
         [](const std::exception& e)
         { return dynamic_cast<const HostAdapterClient::NotFoundException*>(&e) != nullptr; }},
        {[] { throw HostAdapter::OpenExcept(); }, "Cannot open the device",
         [](const std::exception& e)
         { return dynamic_cast<const HostAdapterClient::OpenException*>(&e) != nullptr; }},
        {[] { throw HostAdapter::TransportExcept(); }, "Cannot communicate with the device",
         [](const std::exception& e)
         { return dynamic_cast<const HostAdapterClient::ProtocolException*>(&e) != nullptr; }},
        {[] { throw HostAdapter::Except(); }, "Cannot communicate with the device",
         [](const std::exception& e)
         { return dynamic_cast<const HostAdapterClient::ProtocolException*>(&e) != nullptr; }},
        {[] { throw 42; }, "Unknown exception",
         [](const std::exception& e) { return dynamic_cast<const std::runtime_error*>(&e); }},
    };
    for (const Case& c : cases)
    {
        Calls calls;
        StandInClient client(calls);
        client.adapter().onOpen = c.thrower;
        try
        {
            client.open();
            ADD_FAILURE() << c.text << ": nothing thrown";
        }
        catch (const std::exception& e)
        {
            EXPECT_STREQ(e.what(), c.text);
            EXPECT_TRUE(c.isKind(e)) << c.text;
        }
        EXPECT_FALSE(client.isOpen()) << c.text;
    }
    EXPECT_STREQ(HostAdapter::TransportExcept().what(), "HostAdapter: transport error");
    EXPECT_STREQ(HostAdapter::NotFoundExcept().what(), "HostAdapter: not found");
    EXPECT_STREQ(HostAdapter::OpenExcept().what(), "HostAdapter: open error");
    EXPECT_STREQ(HostAdapter::Except().what(), "HostAdapter: unspecified error");
}

TEST(HostAdapterClientTest, TheRecordsReportFailuresAsMinusOne)
{
    struct BusCase
    {
        int adapterBus;
        int recordBus;
    };
    for (const BusCase& c : {BusCase{1, 1}, BusCase{2, 2}, BusCase{3, 0}})
    {
        Calls calls;
        StandInClient client(calls, c.adapterBus);
        EXPECT_EQ(client.getHostSerif().busType, c.recordBus);
        EXPECT_EQ(client.getHostSerifGlobal().busType, c.recordBus);
    }

    Calls calls;
    StandInClient client(calls);
    client.open();
    const host_serif& serif = client.getHostSerif();
    std::uint8_t data[3] = {};
    EXPECT_EQ(serif.read(serif.context, 7, data, 3), 0);
    EXPECT_EQ(data[2], 9);
    client.adapter().readFails = true;
    EXPECT_EQ(serif.read(serif.context, 7, data, 3), -1);
    EXPECT_EQ(serif.write(serif.context, 7, data, 3), -1) << "any exception";

    const host_serif_global& global = client.getHostSerifGlobal();
    EXPECT_EQ(global.reserved, nullptr);
    EXPECT_EQ(global.read(7, data, 3), -1);
    client.adapter().readFails = false;
    EXPECT_EQ(global.read(7, data, 3), 0);
    EXPECT_EQ(global.open(), 0);
    EXPECT_EQ(global.close(), 0);
    EXPECT_EQ(calls.reads, 4);
}

TEST(HostAdapterClientTest, DeletingAnyClientLeavesNoCurrentAdapter)
{
    std::uint8_t version[4] = {1, 1, 1, 1};
    {
        Hub::HostAdapterClientUartSpiBridge bridge;
        Hub::getBridgeFirmwareVersion(version);
        EXPECT_EQ(std::vector<int>(version, version + 4), (std::vector<int>{0, 0, 0, 0}))
            << "an unopened bridge has read no version yet";
    }
    auto older = std::make_unique<Hub::HostAdapterClientUartSpiBridge>();
    Hub::HostAdapterClientUartSpiBridge newer;
    older.reset();
    EXPECT_EQ(Hub::getCurrentHostAdapter(), nullptr);
    Hub::getBridgeFirmwareVersion(version);
    EXPECT_EQ(std::vector<int>(version, version + 4), (std::vector<int>{0xFF, 0xFF, 0xFF, 0xFF}));

    Calls calls;
    StandInClient other(calls);
    Hub::getBridgeFirmwareVersion(version);
    EXPECT_EQ(version[0], 0xFF) << "the current adapter is no bridge";
    const host_serif_global& global = newer.getHostSerifGlobal();
    Hub::setCurrentHostAdapter(nullptr);
    std::uint8_t byte = 0;
    EXPECT_EQ(global.read(0, &byte, 1), -1) << "no current adapter";
}

TEST(HostAdapterClientTest, AnUnopenedBridgeReachesTheDriverAsTransportFailures)
{
    HubFake::DriverLog log;
    Hub::HostAdapterClientUartSpiBridge client;
    client.setPort("ttyACM7");
    EXPECT_EQ(static_cast<Hub::UartSpiBridgeAdapter&>(client.getAdapter()).getPort(),
              "/dev/ttyACM7");
    EXPECT_EQ(client.getName(), "SPI_Bridge");
    const host_serif& serif = client.getHostSerif();
    EXPECT_EQ(serif.busType, 2);
    std::uint8_t byte = 0;
    EXPECT_EQ(serif.read(serif.context, 0, &byte, 1), -1);
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "UartSpiBridgeAdapterImpl::doReadReg() - ERROR serial write"}));
}

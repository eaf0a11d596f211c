// The address check of "ip" and the rule behind "currentIp".
#include "IoNetTestSupport.h"

#include "Weft/Blocks/IoNet/AddressRules.h"
#include "Weft/Blocks/IoNet/FilterTCPClientReceiver.h"
#include "Weft/Blocks/IoNet/FilterTCPReceiver.h"
#include "Weft/Blocks/IoNet/FilterTCPSender.h"
#include "Weft/Blocks/IoNet/FilterTCPServerSender.h"
#include "Weft/Blocks/IoNet/FilterUDPReceiver.h"
#include "Weft/Blocks/IoNet/FilterUDPSender.h"

#include "Weft/Core/AbstractProperty.h"

#include <Poco/Net/NetException.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using Weft::Blocks::InterfaceList;

namespace
{

InterfaceList interfaces(const std::vector<std::pair<std::string, std::string>>& entries)
{
    InterfaceList list;
    for (const auto& entry : entries)
        list.push_back({entry.first, Poco::Net::IPAddress(entry.second)});
    return list;
}

const InterfaceList loopbackOnly = interfaces({{"lo", "127.0.0.1"}, {"lo", "::1"}});
const InterfaceList loopbackFirst =
    interfaces({{"lo", "127.0.0.1"}, {"lo", "::1"}, {"eth0", "10.0.0.5"}});
const InterfaceList adapterFirst =
    interfaces({{"eth0", "10.0.0.5"}, {"lo", "127.0.0.1"}, {"lo", "::1"}});
const InterfaceList adapterWithIPv6Only =
    interfaces({{"lo", "127.0.0.1"}, {"lo", "::1"}, {"eth0", "fe80::1"}});
const InterfaceList nothingUp;

// The six blocks, made outside any flow so that they see the lister the test
// installs; senders show "0.0.0.0" where receivers show nothing.
struct BlockKind
{
    std::function<std::unique_ptr<Weft::Core::Filter>()> make;
    bool sender;
    bool refreshes;
};

template <class B> std::unique_ptr<Weft::Core::Filter> make()
{
    return std::make_unique<B>("block");
}

const std::vector<BlockKind> blockKinds = {
    {make<Weft::Blocks::FilterTCPClientReceiver>, false, false},
    {make<Weft::Blocks::FilterTCPServerSender>, false, true},
    {make<Weft::Blocks::FilterTCPReceiver>, false, true},
    {make<Weft::Blocks::FilterTCPSender>, true, false},
    {make<Weft::Blocks::FilterUDPReceiver>, false, true},
    {make<Weft::Blocks::FilterUDPSender>, true, false},
};

// Restores the system's interface list when the test ends.
struct ListerGuard
{
    explicit ListerGuard(const InterfaceList& list)
    {
        Weft::Blocks::setInterfaceLister([list] { return list; });
    }
    ~ListerGuard() { Weft::Blocks::setInterfaceLister({}); }
};

} // namespace

TEST(AddressRulesTest, AcceptsOnlyNumericAddresses)
{
    struct Row
    {
        std::string text;
        bool accepted;
    };
    const std::vector<Row> rows = {{"192.168.1.10", true}, {"0.0.0.0", true},    {"::1", true},
                                   {"localhost", false},   {"1.2.3.256", false}, {"", false}};
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& sender = harness.create("FilterUDPSender");
    for (const Row& row : rows)
    {
        SCOPED_TRACE("'" + row.text + "'");
        sender.set("ip", "10.1.1.1");
        if (row.accepted)
        {
            EXPECT_NO_THROW(Weft::Blocks::validateIpAddress(row.text));
            sender.set("ip", row.text);
            EXPECT_EQ(row.text, sender.get("ip"));
        }
        else
        {
            EXPECT_THROW(Weft::Blocks::validateIpAddress(row.text),
                         Poco::Net::InvalidAddressException);
            EXPECT_THROW(sender.set("ip", row.text), Poco::Net::InvalidAddressException);
            EXPECT_EQ("10.1.1.1", sender.get("ip"));
        }
    }
}

TEST(AddressRulesTest, IpIsReadOnlyWhileOpenOrBroadcasting)
{
    BlockTest::BlockHarness harness(IoNetTest::kPlugin);
    BlockTest::TestedBlock& sender = harness.create("FilterUDPSender");
    const auto refused = [&]
    {
        BlockTest::expectFailure([&] { sender.set("ip", "192.168.1.10"); }, "No permission",
                                 "Property 'ip' is not writable");
        EXPECT_EQ("127.0.0.1", sender.get("ip"));
    };
    sender.set("open", "1");
    refused();
    sender.set("open", "0");
    sender.set("broadcast", "1");
    refused();
    sender.set("open", "1");
    sender.set("open", "0");
    refused();
    sender.set("broadcast", "0");
    sender.set("ip", "192.168.1.10");
    EXPECT_EQ("192.168.1.10", sender.get("ip"));
}

TEST(AddressRulesTest, CurrentAddressPrefersAnAdapterOverTheLoopback)
{
    struct Row
    {
        std::string name;
        InterfaceList list;
        std::string receiverAddress;
        std::string senderAddress;
    };
    const std::vector<Row> rows = {
        {"loopback only", loopbackOnly, "127.0.0.1", "127.0.0.1"},
        {"loopback first", loopbackFirst, "10.0.0.5", "10.0.0.5"},
        {"adapter first", adapterFirst, "10.0.0.5", "10.0.0.5"},
        {"adapter with IPv6 only", adapterWithIPv6Only, "", "0.0.0.0"},
        {"nothing up", nothingUp, "", "0.0.0.0"},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.receiverAddress, Weft::Blocks::currentAddress(row.list, ""));
        EXPECT_EQ(row.senderAddress, Weft::Blocks::currentAddress(row.list, "0.0.0.0"));
        // Every block shows what the rule gives on the interfaces listed.
        ListerGuard guard(row.list);
        for (const BlockKind& kind : blockKinds)
        {
            const std::unique_ptr<Weft::Core::Filter> block = kind.make();
            SCOPED_TRACE(block->getType());
            EXPECT_EQ(kind.sender ? row.senderAddress : row.receiverAddress,
                      block->getProperty("currentIp").serialize());
        }
    }
}

TEST(AddressRulesTest, RefreshIpRerunsTheRule)
{
    for (const BlockKind& kind : blockKinds)
    {
        if (!kind.refreshes)
            continue;
        std::unique_ptr<Weft::Core::Filter> block;
        {
            ListerGuard guard(nothingUp);
            block = kind.make();
        }
        SCOPED_TRACE(block->getType());
        EXPECT_EQ("", block->getProperty("currentIp").serialize());
        ListerGuard guard(adapterFirst);
        block->getProperty("refreshIp").set();
        EXPECT_EQ("10.0.0.5", block->getProperty("currentIp").serialize());
        EXPECT_FALSE(block->getProperty("currentIp").getIsWritable());
    }
}

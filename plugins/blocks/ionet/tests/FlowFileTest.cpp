// What a flow file keeps of the network blocks.
#include "IoNetTestSupport.h"

#include "Weft/Core/AbstractProperty.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManagerReader.h"
#include "Weft/Core/FlowManagerWriter.h"

#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/TemporaryFile.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(IoNetFlowFileTest, AutoOpenReopensWhileLoadingAndOpenIsNotStored)
{
    struct Row
    {
        std::string type;
        std::string autoOpen;
    };
    const std::vector<Row> rows = {{"FilterUDPReceiver", "1"},
                                   {"FilterUDPReceiver", "0"},
                                   {"FilterUDPSender", "1"},
                                   {"FilterUDPSender", "0"}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.type + " autoOpen " + row.autoOpen);
        BlockTest::BlockHarness harness(IoNetTest::kPlugin);
        BlockTest::TestedBlock& block = harness.create(row.type, "net");
        block.set("port", std::to_string(IoNetTest::freeUdpPort()));
        block.set("open", "1");
        block.set("autoOpen", row.autoOpen);
        // The file holds the block alone.
        block.unlink("string");
        Poco::TemporaryFile file;
        Weft::Core::FlowManagerWriter(harness.getFlowManager()).write(file.path());
        // Closed again, so that the loaded receiver can bind the port.
        harness.destroy(block);

        Poco::FileInputStream stream(file.path());
        std::string text;
        Poco::StreamCopier::copyToString(stream, text);
        EXPECT_EQ(std::string::npos, text.find("name=\"open\""));
        EXPECT_EQ(std::string::npos, text.find("name=\"currentIp\""));

        Weft::Core::FlowManagerReader reader(harness.getFlowManager());
        reader.setManagerImportMode(Weft::Core::FlowManagerReader::RenameIfExists);
        reader.read(file.path());
        ASSERT_TRUE(reader.getErrors().empty()) << reader.getErrors().front();
        const std::vector<std::string>& flows = reader.getCreatedFilterMgrNames();
        ASSERT_EQ(1u, flows.size());
        const Weft::Core::Filter& loaded =
            harness.getFlowManager().getFilterManager(flows[0]).getFilter("net");
        EXPECT_EQ(row.autoOpen, loaded.getProperty("open").serialize());
    }
}

TEST(IoNetFlowFileTest, DestroyingAnOpenBlockClosesItsConnection)
{
    for (const std::string type : {"FilterTCPClientReceiver", "FilterTCPServerSender",
                                   "FilterTCPReceiver", "FilterTCPSender"})
    {
        SCOPED_TRACE(type);
        BlockTest::BlockHarness harness(IoNetTest::kPlugin);
        BlockTest::TestedBlock& block = harness.create(type, "net");
        if (type == "FilterTCPClientReceiver" || type == "FilterTCPSender")
        {
            IoNetTest::TcpPeerServer server;
            block.set("port", std::to_string(server.port()));
            block.set("open", "1");
            Poco::Net::StreamSocket peer = server.accept();
            harness.destroy(block);
            EXPECT_TRUE(IoNetTest::peerClosed(peer));
        }
        else
        {
            const int port = IoNetTest::freeTcpPort();
            block.set("port", std::to_string(port));
            block.set("connectTimeout", "20");
            block.set("open", "1");
            Poco::Net::StreamSocket peer = IoNetTest::connectTo(port);
            // Served: the receiver reads, the sender sends.
            if (type == "FilterTCPServerSender")
                block.feedText("string", "x", 1.0);
            else
                peer.sendBytes("x", 1);
            harness.pass();
            harness.destroy(block);
            if (type == "FilterTCPServerSender")
            {
                EXPECT_EQ("x", IoNetTest::receiveText(peer, 1));
            }
            EXPECT_TRUE(IoNetTest::peerClosed(peer));
            EXPECT_THROW(IoNetTest::connectTo(port), Poco::Exception);
        }
    }
}

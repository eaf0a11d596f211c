// The radio link as a user meets it: pairing a pod through the controller,
// a controller pulled out mid-stream, two controllers at once with their
// protocol logs, and a generation-1 controller behind the FTDI library.
#include "RadioFixture.h"

#include "RadioFake/FtdiPeer.h"
#include "WeftTest/ExpectFailure.h"

#include <atomic>
#include <fstream>
#include <sstream>
#include <thread>

using namespace RadioEndToEnd;

namespace
{

// A file that cannot be opened gives an empty string, not an error.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Adds the steps that the tests share: building a Tumblet 2 block on the fixture's flow and
// switching its stream on.
class RadioLinkTest : public RadioFixture
{
protected:
    // A Tumblet 2 block of the flow listing the pods, its first pod's
    // accelerometer probed.
    Weft::Core::Filter& tumblet2(const std::string& name, const std::vector<unsigned>& serials,
                                 PinProbe** acc = nullptr)
    {
        Weft::Core::Filter& block = flow->addBlock(kTmbl2, name);
        RadioFlow::set(block, "Frequency", std::to_string(kHz));
        RadioFlow::set(block, "serial", serialText(serials));
        // The probe sits on the first serial's output, so serials must not be empty.
        if (acc)
            *acc = &flow->probe(block, podPin("3a", serials.front()));
        return block;
    }

    // Connects before it turns on the transmission, the order in which the tests expect both
    // properties to end at "1".
    static void stream(Weft::Core::Filter& block)
    {
        RadioFlow::set(block, "connection", "1");
        RadioFlow::set(block, "transmission", "1");
    }
};

} // namespace

TEST_F(RadioLinkTest, PairingAddsTheSerialThePodSends)
{
    // The constructor returns only after READY, so the peer is up before the block connects.
    PeerProcess peer(controllerLink(0), peerLog(0), {{kFirst, 2}, {kSecond, 2}}, "A00014:200");
    Weft::Core::Filter& block = tumblet2("pods", {kFirst, kSecond});
    flow->start();
    RadioFlow::set(block, "connection", "1");
    RadioFlow::command(block, "pairing");
    // Read without waiting: the new serial has to be in the list, behind the two configured ones,
    // when the command returns.
    EXPECT_EQ(RadioFlow::get(block, "serial"), "A00012 A00013 A00014");
    RadioFlow::set(block, "connection", "0");
}

TEST_F(RadioLinkTest, ALostLinkDisconnectsTheBlockOnlyAndANewControllerConnectsAgain)
{
    // Held by pointer so that a second peer can take its place while the block and the flow live
    // on.
    auto peer = std::make_unique<PeerProcess>(controllerLink(0), peerLog(0),
                                              std::vector<PeerPod>{{kFirst, 2}, {kSecond, 2}});
    PinProbe* acc = nullptr;
    Weft::Core::Filter& block = tumblet2("pods", {kFirst, kSecond}, &acc);
    flow->start();
    stream(block);
    // Samples must have arrived first, so that the kill hits a running stream and not a connection
    // still starting.
    ASSERT_TRUE(waitForSamples(*acc, 3));

    peer->kill();
    ASSERT_TRUE(BlockTest::waitFor([&] { return RadioFlow::get(block, "connection") == "0"; }))
        << "the block did not notice the lost link";
    EXPECT_EQ(RadioFlow::get(block, "transmission"), "0");
    // Counted from after the loss was noticed, so the more than 20 further passes prove that the
    // worker outlived the link.
    const long passes = flow->passes();
    ASSERT_TRUE(BlockTest::waitFor([&] { return flow->passes() > passes + 20; }))
        << "the flow stopped with the link";
    EXPECT_TRUE(flow->isStarted());

    // The same controller number gives the same link path, and the fake sysfs entry is not added
    // again. The old peer is destroyed by this assignment, which sends no signal because kill()
    // has already reaped it.
    peer = std::make_unique<PeerProcess>(controllerLink(0), peerLog(1),
                                         std::vector<PeerPod>{{kFirst, 2}, {kSecond, 2}});
    // Samples of the first stream would already satisfy the wait for three below.
    acc->clear();
    stream(block);
    EXPECT_EQ(RadioFlow::get(block, "transmission"), "1");
    EXPECT_TRUE(waitForSamples(*acc, 3)) << "no frames after connecting again";
    RadioFlow::set(block, "connection", "0");
}

TEST_F(RadioLinkTest, TwoBlocksOnTwoControllersLogTheirOwnExchanges)
{
    // Differs from kFirst in the low address word, 0x0022 against 0x0012, which is what tells the
    // two logs apart below.
    const unsigned other = 0xA00022;
    PeerProcess first(controllerLink(0), peerLog(0), {{kFirst, 2}});
    PeerProcess second(controllerLink(1), peerLog(1), {{other, 2}});
    PinProbe* firstAcc = nullptr;
    PinProbe* secondAcc = nullptr;
    Weft::Core::Filter& one = tumblet2("one", {kFirst}, &firstAcc);
    Weft::Core::Filter& two = tumblet2("two", {other}, &secondAcc);
    // These are the blocks' own protocol logs, apart from the peerLog() files that the peers
    // write.
    const std::string logs[] = {sysfs.root() + "-one.log", sysfs.root() + "-two.log"};
    RadioFlow::set(one, "LogFile", logs[0]);
    RadioFlow::set(two, "LogFile", logs[1]);
    flow->start();
    stream(one);
    stream(two);
    EXPECT_EQ(RadioFlow::get(one, "connection"), "1");
    EXPECT_EQ(RadioFlow::get(two, "connection"), "1");
    EXPECT_TRUE(waitForSamples(*firstAcc, 3));
    EXPECT_TRUE(waitForSamples(*secondAcc, 3));
    RadioFlow::set(one, "connection", "0");
    RadioFlow::set(two, "connection", "0");

    // Selecting a pod writes its low address word into controller register 4.
    const std::string selects[] = {":04:04:00:12", ":04:04:00:22"};
    // Pod 0xA00012 has the low word 0x0012, hence the ending 00:12 in selects[0]. Index 1 - i
    // picks the other block's text.
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(logs[i]);
        const std::string text = fileText(logs[i]);
        // These two checks also make sure the file has content; an empty text would pass the last
        // check of the loop without proving anything.
        EXPECT_NE(text.find("TX"), std::string::npos);
        EXPECT_NE(text.find("RX"), std::string::npos);
        EXPECT_NE(text.find(selects[i]), std::string::npos) << "its own pod";
        EXPECT_EQ(text.find(selects[1 - i]), std::string::npos) << "not the other block's pod";
    }
}

TEST_F(RadioLinkTest, AnOldGeneration1ControllerRefusesTumblet4AndRunsTumblet2)
{
    // controllerLink() is not called in this test, so the fixture adds no serial port controller
    // and the block has to come through the FTDI device configured here.
    ftdi.configure({{"FT1A2B3C", "Radio controller"}});
    auto controller = std::make_shared<RadioFake::FakeController>(1, 1, 5);
    controller->addPod(RadioFake::FakePod(2, kFirst, 0, 0, 2, 0));
    // The Tumblet 4 pod is present on the controller too, so the refusal below is not for want of
    // the pod.
    controller->addPod(RadioFake::FakePod(4, kSecond, 0, 0, 2, 0));
    RadioFake::FtdiPeer peer(ftdi, "FT1A2B3C", controller);
    // The stand-in device answers writes only; frames come from this ticker.
    // Joined on every way out, so that a failing step fails this test only.
    struct Ticker
    {
        explicit Ticker(RadioFake::FtdiPeer& peer)
            : thread(
                  [this, &peer]
                  {
                      while (ticking)
                      {
                          peer.tick();
                          std::this_thread::sleep_for(std::chrono::milliseconds(2));
                      }
                  })
        {
        }
        ~Ticker()
        {
            // The flag has to fall before the join, or the loop would never end; destroying a
            // thread that is still joinable would terminate the whole test program.
            ticking = false;
            thread.join();
        }
        // Declared before the thread because members are initialised in this order and the new
        // thread reads the flag at once.
        std::atomic<bool> ticking{true};
        std::thread thread;
    } ticker(peer);

    Weft::Core::Filter& refused = flow->addBlock(kTmbl4, "tumblet4");
    RadioFlow::set(refused, "serial", serialText({kSecond}));
    PinProbe* acc = nullptr;
    Weft::Core::Filter& block = tumblet2("tumblet2", {kFirst}, &acc);
    flow->start();
    WeftTest::expectFailure([&] { RadioFlow::set(refused, "connection", "1"); }, "Not implemented",
                            "This tumblet type is incompatible with current controller firmware.");
    // The failed attempt must leave the property at "0"; the Tumblet 2 block then connects in the
    // same running flow, which shows that the refusal blocks neither the flow nor the controller.
    EXPECT_EQ(RadioFlow::get(refused, "connection"), "0");
    stream(block);
    EXPECT_EQ(RadioFlow::get(block, "transmission"), "1");
    EXPECT_TRUE(waitForSamples(*acc, 3));
    RadioFlow::set(block, "connection", "0");
    // The ticker and the peer are locals and go before the fixture's flow, so the worker is
    // stopped while both still exist.
    flow->stop();
}

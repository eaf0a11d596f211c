// The bridge adapter against the bridge board played on a pseudo-terminal:
// the frames on the wire, the answers it checks, opening at either rate and
// the information block.
#include "BridgeTestSupport.h"

#include "Hub/HostAdapterClient.h"

#include "DeviceIOTest/FakeSysfs.h"

#include <Poco/Format.h>

#include <condition_variable>
#include <cstdlib>
#include <memory>
#include <mutex>

using DeviceIOTest::bytes;
using Hub::HostAdapter;
using HubFakeTest::BridgeFixture;
using HubFakeTest::infoBlock;

namespace
{

// The four bytes that start a frame in both directions; the adapter refuses an answer that begins
// otherwise.
const std::string kSync = bytes({0x55, 0xAA, 0x55, 0xAA});

// Builds an 8-byte header, with the length low byte first, and appends the data. The length is an
// argument of its own because it need not match the data: a read request names the bytes it wants
// and carries none. For example, command 0x03, register 6 and length 1 give 55 AA 55 AA 03 06 01
// 00.
std::string frame(int command, int reg, int length, const std::string& data = "")
{
    return kSync + bytes({command, reg, length & 0xFF, length >> 8}) + data;
}

// What the peer's thread reports sending, read by the test's thread.
class SentBytes
{
public:
    // Called from the peer's thread. The bytes are appended under the lock, so a waiter that wakes
    // sees them complete.
    void add(const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _bytes += bytes;
        _changed.notify_all();
    }
    // The bytes once at least size of them came, or what came within 10 s.
    std::string waitFor(std::size_t size)
    {
        std::unique_lock<std::mutex> lock(_mutex);
        // The predicate covers bytes that came before the wait began as well as wake-ups without
        // news. The result is not looked at: after a timeout the caller gets the shorter string,
        // and its comparison shows what is lacking.
        _changed.wait_for(lock, std::chrono::seconds(10), [&] { return _bytes.size() >= size; });
        return _bytes;
    }

private:
    std::mutex _mutex; // guards _bytes
    std::condition_variable _changed;
    std::string _bytes;
};

// For tests that start with an open adapter. What opening sent and logged is cleared, so a test
// can compare the whole traffic or the whole log with what its own calls should cause.
class UartSpiBridgeAdapterTest : public BridgeFixture
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running on an adapter that did not
        // open.
        ASSERT_NO_THROW(_adapter.open()) << _log.text();
        clearReceived();
        _log.clear();
    }
};

} // namespace

TEST_F(UartSpiBridgeAdapterTest, WritesAndReadsAreOneFrameEachWay)
{
    // The peer reports a send after writing it, on its own thread: the
    // adapter may have read the answer before the report arrives.
    auto sends = std::make_shared<SentBytes>();
    _peer.observeSends([sends](const std::string& bytes) { sends->add(bytes); });
    const std::uint8_t value = 0x80;
    _adapter.writeReg(6, &value, 1);
    EXPECT_EQ(received(), frame(0x02, 0x06, 1, bytes({0x80})));
    EXPECT_EQ(onBridge([this](HubFake::BridgePeer& b) { return registers(b).get(0, 6); }), 0x80);

    clearReceived();
    std::uint8_t in = 0;
    _adapter.readReg(6, &in, 1);
    EXPECT_EQ(received(), frame(0x03, 0x06, 1));
    EXPECT_EQ(in, 0x80);
    // An answer carries the request's command with the top bit set, 0x02 becoming 0x82, and
    // repeats register and length. The write answer has length 1 but no data, so the two make 8 +
    // 9 = 17 bytes.
    const std::string answers = frame(0x82, 0x06, 1) + frame(0x83, 0x06, 1, bytes({0x80}));
    EXPECT_EQ(sends->waitFor(answers.size()), answers);
    _peer.observeSends(nullptr);
}

TEST_F(UartSpiBridgeAdapterTest, TransferSizesAtAndBeyondTheLimits)
{
    // 48 bytes is the largest write; with the 8-byte header it makes the 56 bytes of the message
    // below.
    const std::string block(48, '\x11');
    _adapter.writeReg(10, reinterpret_cast<const std::uint8_t*>(block.data()), 48);
    EXPECT_EQ(received(), frame(0x02, 10, 48, block)) << "one frame of 56 bytes";

    clearReceived();
    std::uint8_t big[49] = {};
    EXPECT_THROW(_adapter.writeReg(10, big, 49), HostAdapter::TransportExcept);
    EXPECT_TRUE(
        _log.contains("UartSpiBridgeAdapterImpl::doWriteReg() - data length too big (49 > 48)"))
        << _log.text();
    // A read of 0 bytes still sends its request. It serves as a marker: if the refused write had
    // sent anything, those bytes would stand before this frame in what the peer received.
    std::uint8_t none[1];
    _adapter.readReg(0, none, 0);
    EXPECT_EQ(received(), frame(0x03, 0, 0)) << "nothing of the refused write on the wire";

    // The buffer fits the largest read exactly. The call with 4097 must be refused before anything
    // is stored, or it would write past the end.
    std::vector<std::uint8_t> most(4096);
    EXPECT_NO_THROW(_adapter.readReg(0, most.data(), 4096));
    EXPECT_THROW(_adapter.readReg(0, most.data(), 4097), HostAdapter::TransportExcept);
    EXPECT_TRUE(
        _log.contains("UartSpiBridgeAdapterImpl::doReadReg() - data length too big (4097 > 4096)"));
}

TEST_F(UartSpiBridgeAdapterTest, AnAnswerThatDoesNotMatchTheRequestFails)
{
    struct Case
    {
        std::string answer;
        const char* line;
        const char* dump;
    };
    // Each answer differs from the right one, 55 AA 55 AA 83 00 01 00 42, in one header field, so
    // the logged line can name only that field. The dump covers the 8 header bytes and leaves out
    // the data byte 0x42; its two closing line breaks are the ones hex_dump gives after a full
    // line.
    const Case cases[] = {
        {bytes({0x00, 0xAA, 0x55, 0xAA, 0x83, 0x00, 0x01, 0x00, 0x42}),
         "bad header (got 0x00 0xaa 0x55 0xaa expected 0x55 0xaa 0x55 0xaa)",
         "0x00 0xaa 0x55 0xaa 0x83 0x00 0x01 0x00 \n\n"},
        {frame(0x03, 0x00, 1, bytes({0x42})), "bad command (got 0x03 expected 0x83)",
         "0x55 0xaa 0x55 0xaa 0x03 0x00 0x01 0x00 \n\n"},
        {frame(0x83, 0x01, 1, bytes({0x42})), "bad reg (got 0x01 expected 0x00)",
         "0x55 0xaa 0x55 0xaa 0x83 0x01 0x01 0x00 \n\n"},
        {frame(0x83, 0x00, 2, bytes({0x42})), "bad length (got 2 expected 1)",
         "0x55 0xaa 0x55 0xaa 0x83 0x00 0x02 0x00 \n\n"},
    };
    for (const Case& c : cases)
    {
        _log.clear();
        // The replacement holds for one answer only and has to be set anew before each read.
        onBridge([&c](HubFake::BridgePeer& b) { b.replaceNextAnswer(c.answer); });
        std::uint8_t in = 0;
        EXPECT_THROW(_adapter.readReg(0, &in, 1), HostAdapter::TransportExcept) << c.line;
        // The whole log is compared, so the order counts: the mismatch first, then the frame, then
        // the failure of the read itself.
        const std::vector<std::string> expected = {
            std::string("UartSpiBridgeAdapterImpl::verifyAnswer() - ") + c.line,
            std::string("UartSpiBridgeAdapterImpl::verifyAnswer() - frame received '") + c.dump +
                "'",
            "UartSpiBridgeAdapterImpl::doReadReg() - ERROR NACK"};
        EXPECT_EQ(_log.lines(), expected);
    }
}

TEST_F(UartSpiBridgeAdapterTest, ALateAnswerIsNeverTakenForTheNextOne)
{
    onBridge(
        [this](HubFake::BridgePeer& b)
        {
            // The two registers hold different values, so an answer for register 0 taken as the
            // one for register 1 would show as 0x11 instead of 0x22.
            registers(b).set(0, 0, 0x11);
            registers(b).set(0, 1, 0x22);
            b.holdAnswers(1);
        });
    std::uint8_t in = 0;
    EXPECT_THROW(_adapter.readReg(0, &in, 1), HostAdapter::TransportExcept);
    EXPECT_TRUE(_log.contains("doReadReg() - timeout while waiting for answer")) << _log.text();

    onBridge([](HubFake::BridgePeer& b) { b.releaseHeld(); });
    // One header and one data byte, 8 + 1 = 9. The wait is needed for the order: the late answer
    // must lie in the input before the next read starts, or the test would not reach the case it
    // is about.
    ASSERT_TRUE(waitUntilWaiting(9)) << "the late answer is in the port's input";
    _log.clear();
    _adapter.readReg(1, &in, 1);
    EXPECT_EQ(in, 0x22) << _log.text();
    // The old answer was dropped, not left behind the new one, where it would disturb a later
    // read.
    EXPECT_EQ(_peer.waitingAtPort(), 0);
}

// Uses BridgeFixture directly, whose adapter this file's SetUp has not opened. A read begins by
// sending its request, so both calls fail at the write, and the read limit stays 0 until an open
// succeeds.
TEST_F(BridgeFixture, AnUnopenedAdapterFailsAtItsFirstStepOnThePort)
{
    std::uint8_t value = 1;
    EXPECT_THROW(_adapter.writeReg(6, &value, 1), HostAdapter::TransportExcept);
    EXPECT_THROW(_adapter.readReg(6, &value, 1), HostAdapter::TransportExcept);
    EXPECT_EQ(_log.lines(), (std::vector<std::string>{
                                "UartSpiBridgeAdapterImpl::doWriteReg() - ERROR serial write",
                                "UartSpiBridgeAdapterImpl::doReadReg() - ERROR serial write"}));
    EXPECT_EQ(_adapter.getMaxReadSize(), 0);
}

TEST_F(BridgeFixture, OpeningReadsTheVersionAndLimitsOfTheBoard)
{
    // reads and writes are the limits the adapter ends up with, while readsLogged and writesLogged
    // are those it logs before clamping. The two differ when the board reports more than the
    // adapter's own 4096 and 48.
    struct Case
    {
        const char* what;
        std::string info;
        bool opens;
        int reads;
        int writes;
        const char* version; // as logged
        int readsLogged;
        int writesLogged;
    };
    // In the first block 1, 2, 3, 4 give version 1.2.3-4, and 0x00, 0x10 give a read limit of
    // 0x1000 = 4096. For major 1 the same number is logged as the write limit and then cut to 48.
    // With major 2 the write limit is separate: 100 becomes 48, while 16 stays.
    const Case cases[] = {
        {"major 1: the write limit is the read limit, clamped",
         bytes({0, 0, 1, 2, 3, 4, 0, 0, 0, 0x10, 0, 0, 0, 0, 0}), true, 4096, 48, "1.2.3-4", 4096,
         4096},
        {"limits above the buffers are clamped", infoBlock(2, 0, 0, 0, 8192, 100), true, 4096, 48,
         "2.0.0-0", 8192, 100},
        {"limits below them are kept", infoBlock(2, 1, 0, 9, 64, 16), true, 64, 16, "2.1.0-9", 64,
         16},
        {"a read limit below one packet is refused", infoBlock(2, 0, 0, 0, 13, 16), false, 0, 0,
         "2.0.0-0", 13, 16},
        {"a write limit of 0 is refused", infoBlock(2, 0, 0, 0, 4096, 0), false, 0, 0, "2.0.0-0",
         4096, 0},
    };
    for (const Case& c : cases)
    {
        _log.clear();
        onBridge([&c](HubFake::BridgePeer& b) { b.setInfo(c.info); });
        // A new adapter for each case, because the limits are read while opening; the block must
        // be in place on the board before that.
        Hub::UartSpiBridgeAdapter adapter;
        adapter.setPort(_peer.slavePath());
        if (c.opens)
        {
            ASSERT_NO_THROW(adapter.open()) << c.what << "\n" << _log.text();
            EXPECT_EQ(adapter.getMaxReadSize(), c.reads) << c.what;
            EXPECT_EQ(adapter.getMaxWriteSize(), c.writes) << c.what;
        }
        else
        {
            EXPECT_THROW(adapter.open(), HostAdapter::TransportExcept) << c.what;
            EXPECT_TRUE(
                _log.contains("UartSpiBridgeAdapterImpl::open() - unusable transfer limits"))
                << _log.text();
        }
        // Checked for refused boards too: version and limits have to be in the log even when
        // open() throws, as they explain the refusal.
        EXPECT_TRUE(_log.contains(std::string("current spi-bridge-fw-version: ") + c.version))
            << c.what;
        EXPECT_TRUE(_log.contains(
            Poco::format("current arduino-fw-serif-max-read-size: %d bytes", c.readsLogged)));
        EXPECT_TRUE(_log.contains(
            Poco::format("current arduino-fw-serif-max-write-size: %d bytes", c.writesLogged)));
    }
    EXPECT_EQ(_time.sleeps().front(), 500) << "the board settles after the port opens";
}

// The board plays at 921600, the lower of the two rates the adapter tries. It derives from
// BridgeFixture, so the test itself makes the open and sees its log and sleeps.
class SlowBridgeTest : public BridgeFixture
{
protected:
    SlowBridgeTest() : BridgeFixture(921600) {}
};

TEST_F(SlowBridgeTest, ABoardAtTheLowerRateIsOpenedThere)
{
    ASSERT_NO_THROW(_adapter.open()) << _log.text();
    // The first attempt, at the higher rate, has to end in a timeout before the lower one is
    // tried.
    EXPECT_TRUE(_log.contains("readBridgeReg() - timeout while waiting for answer"));
    std::uint8_t value = 0x5A;
    _adapter.writeReg(3, &value, 1);
    EXPECT_EQ(onBridge([this](HubFake::BridgePeer& b) { return registers(b).get(0, 3); }), 0x5A);
    // One settling pause for each of the two openings of the port.
    EXPECT_EQ(_time.sleeps(), (std::vector<long>{500, 500}));
}

// The board plays at 115200, which is neither of the rates tried.
class SilentBridgeTest : public BridgeFixture
{
protected:
    SilentBridgeTest() : BridgeFixture(115200) {}
};

TEST_F(SilentBridgeTest, ABoardThatAnswersAtNeitherRateIsATransportFailure)
{
    EXPECT_THROW(_adapter.open(), HostAdapter::TransportExcept);
    // The same failure seen through the client, which turns the adapter's TransportExcept into its
    // own ProtocolException and does not count as open afterwards.
    Hub::HostAdapterClientUartSpiBridge client;
    client.setPort(_peer.slavePath());
    EXPECT_THROW(client.open(), Hub::HostAdapterClient::ProtocolException);
    EXPECT_FALSE(client.isOpen());
}

TEST(UartSpiBridgePortTest, PortsByNameAndBySearch)
{
    struct ConfigCase
    {
        const char* key;
        const char* value;
        bool taken;
        const char* port;
    };
    // A bare name gets "/dev/" in front, and a full path is kept as it is. An unknown key is
    // reported by false and leaves the port empty.
    const ConfigCase configs[] = {
        {"port", "ttyACM3", true, "/dev/ttyACM3"},
        {"port", "/dev/ttyACM3", true, "/dev/ttyACM3"},
        {"baud", "921600", false, ""},
    };
    for (const ConfigCase& c : configs)
    {
        Hub::UartSpiBridgeAdapter adapter;
        EXPECT_EQ(adapter.setConfig(c.key, c.value), c.taken) << c.key;
        EXPECT_EQ(adapter.getPort(), c.port) << c.value;
    }

    DeviceIOTest::SimulatedTime time;
    HubFake::DriverLog log;
    Hub::UartSpiBridgeAdapter missing;
    missing.setPort("/dev/no-such-bridge");
    EXPECT_THROW(missing.open(), HostAdapter::OpenExcept);
    EXPECT_TRUE(
        log.contains("UartSpiBridgeAdapterImpl::open() fail to open COM Port /dev/no-such-bridge"));

    DeviceIOTest::FakeSysfs sysfs;
    // A serial port of another USB device: the search must pass over it, not take the first tty it
    // meets.
    sysfs.tty("ttyUSB0", sysfs.usbDevice("1-1", "0403", "6001") / "1-1:1.0");
    ::setenv("QB_SYSFS_ROOT", sysfs.root().c_str(), 1);
    // Removes the variable also when an ASSERT leaves the test early. Declared after sysfs, it is
    // destroyed before it, so the variable does not outlive the tree it names.
    struct Unset
    {
        ~Unset() { ::unsetenv("QB_SYSFS_ROOT"); }
    } unset;
    Hub::UartSpiBridgeAdapter unlisted;
    EXPECT_THROW(unlisted.open(), HostAdapter::NotFoundExcept);
    // The two spaces are right: the port name between them is still empty, as no port was set or
    // found.
    EXPECT_TRUE(log.contains("UartSpiBridgeAdapterImpl::open() COM Port  not found"));
    EXPECT_EQ(Hub::findHostAdapterClient(), nullptr) << "no kind finds a device";

    RadioFake::PtyPeer peer(std::make_shared<HubFake::BridgePeer>());
    // Now a device with the bridge's ids is listed, and its device node leads to the
    // pseudo-terminal on which the peer answers.
    sysfs.tty("ttyACM1", sysfs.usbDevice("1-2", "2341", "804d") / "1-2:1.0");
    sysfs.devNode("ttyACM1", peer.slavePath());
    Hub::UartSpiBridgeAdapter found;
    EXPECT_NO_THROW(found.open()) << log.text();
    EXPECT_EQ(found.getPort(), sysfs.root() + "/dev/ttyACM1");
    // Gives up the port before the client search opens the same one again.
    found.close();
    auto client = Hub::findHostAdapterClient();
    ASSERT_NE(client, nullptr);
    EXPECT_EQ(client->getName(), "SPI_Bridge");
}

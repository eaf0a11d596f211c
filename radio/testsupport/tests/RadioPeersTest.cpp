#include "RadioFake/ControllerSysfs.h"
#include "RadioFake/FakeChannel.h"
#include "RadioFake/FakeController.h"
#include "RadioFake/FtdiPeer.h"
#include "RadioFake/PeerProgram.h"
#include "RadioFake/PtyPeer.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"
#include "Poco/DeviceIO/Serial/VirtualSerialPortEnum.h"

#include <Poco/AutoPtr.h>
#include <Poco/Pipe.h>
#include <Poco/Process.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

using DeviceIOTest::bytes;
using RadioFake::FakeController;
using RadioFake::FakePod;
using RadioFake::PeerProgram;
using RadioFake::receive;

namespace
{

const std::string kPeerPrefix = bytes({0x55, 0xAA, 0x55, 0xAA});
const std::string kSetChannel = kPeerPrefix + bytes({0x04, 0x02, 0x0F, 0x12});
const std::string kReadChannel = kPeerPrefix + bytes({0x05, 0x02, 0x00, 0x00});
using RadioFake::kMustHappen;

// The controller's port opened as a serial program opens it.
class RawPort
{
public:
    // O_NOCTTY keeps the pseudo-terminal from becoming the test process's controlling terminal.
    explicit RawPort(const std::string& path) : _fd(::open(path.c_str(), O_RDWR | O_NOCTTY))
    {
        if (_fd < 0)
            throw std::runtime_error("cannot open " + path);
        termios raw;
        ::tcgetattr(_fd, &raw);
        // Raw mode passes the protocol's bytes unchanged and without waiting for a line end, which
        // binary replies do not have.
        cfmakeraw(&raw);
        ::tcsetattr(_fd, TCSANOW, &raw);
    }
    ~RawPort() { ::close(_fd); }
    // Sends the whole request, then collects the given number of reply bytes. What comes after
    // them stays in the port for the next call, so a test must ask for the full echo before it
    // looks at frames.
    std::string exchange(const std::string& request, std::size_t replyBytes)
    {
        EXPECT_EQ(::write(_fd, request.data(), request.size()),
                  static_cast<ssize_t>(request.size()));
        return receive(_fd, replyBytes);
    }
    int fd() const { return _fd; }

private:
    int _fd;
};

} // namespace

TEST(ReceiveTest, TakesNoMoreThanAsked)
{
    Poco::Pipe pipe;
    // 48 bytes are waiting, and the first call may take just 8: a reply is often followed at once
    // by frames that the next call needs.
    const std::string sent = "reply---" + std::string(40, 'f');
    ASSERT_EQ(pipe.writeBytes(sent.data(), static_cast<int>(sent.size())),
              static_cast<int>(sent.size()));
    EXPECT_EQ(receive(pipe.readHandle(), 8), "reply---");
    EXPECT_EQ(receive(pipe.readHandle(), 40), std::string(40, 'f')) << "the rest still waits";
}

TEST(FakeChannelTest, AnswersAtOnceAndLetsSimulatedTimePassOnSilence)
{
    DeviceIOTest::SimulatedTime time;
    auto controller = std::make_shared<FakeController>(2, 1, 0);
    // Scheduled here, but the 1000 ms start to run with the pairing request further down.
    controller->schedulePairing(0xA00012, 1000);
    Poco::AutoPtr<RadioFake::FakeChannel> channel(
        new RadioFake::FakeChannel(controller, time, 150));
    const Poco::Timestamp start = time.now();

    std::string reply;
    ASSERT_EQ(channel->write(kSetChannel.data(), 8), 8);
    EXPECT_EQ(channel->readString(reply, 8), kSetChannel);
    EXPECT_EQ(time.now(), start) << "a reply takes no time";
    EXPECT_EQ(channel->takeWritten(), kSetChannel);

    const std::string pairing = kPeerPrefix + bytes({0x04, 0x05, 0x00, 0x01});
    channel->write(pairing.data(), 8);
    // Takes the echo of the pairing request, so the loop below meets silence first.
    channel->readString(reply, 8);
    int empty = 0;
    // Each empty read moves the simulated clock on by the 150 ms time-out. Six of them reach 900
    // ms; the seventh reaches 1050 ms, past the delay, and returns the pairing report.
    while (channel->readString(reply, 8).empty())
        ++empty;
    EXPECT_EQ(empty, 6) << "seven time-outs of 150 ms reach the 1000 ms pairing delay";
    EXPECT_EQ(reply, kPeerPrefix + bytes({0x06, 0xA0, 0x00, 0x12}));
    // The difference is in microseconds: 7 * 150 * 1000 = 1050000.
    EXPECT_EQ(time.now() - start, 7 * 150 * 1000);
}

TEST(PtyPeerTest, AnswersThroughThePseudoTerminalAndStreams)
{
    auto controller = std::make_shared<FakeController>(2, 1, 0);
    // Value 0x0105 puts the pod in slot 5, which is the byte after 0x01 in the frames below.
    controller->addPod(FakePod(2, 0xA00012, 0x12)).setReg(0x86, 0x0105);
    RadioFake::PtyPeer peer(controller);
    RawPort port(peer.slavePath());

    EXPECT_EQ(port.exchange(kSetChannel, 8), kSetChannel);
    EXPECT_EQ(port.exchange(kReadChannel, 8), kPeerPrefix + bytes({0x05, 0x02, 0x0F, 0x12}));
    // The peer's thread works on the same controller, so the test asks through the peer instead of
    // using its own pointer.
    EXPECT_EQ(peer.withController([](FakeController& c) { return c.rfCode(); }), 0x12);

    // Streaming every 2 ms (1000 ticks) on the real clock.
    const std::string start = kPeerPrefix + bytes({0x04, 0x01, 0x83, 0xE8});
    EXPECT_EQ(port.exchange(start, 8), start);
    // Three frames of 21 bytes. The prefix found again at offset 21 shows that frames follow each
    // other without a gap or a lost byte.
    const std::string frames = receive(port.fd(), 3 * 21);
    ASSERT_GE(frames.size(), 3u * 21);
    EXPECT_EQ(frames.substr(0, 6), kPeerPrefix + bytes({0x01, 0x05}));
    EXPECT_EQ(frames.substr(21, 6), kPeerPrefix + bytes({0x01, 0x05}));
}

TEST(FtdiPeerTest, TheStandInDeviceAnswersThroughTheModel)
{
    FakeFtd2xx::FakeLibrary library;
    library.select();
    library.configure({{"FT1A2B3C", "Radio controller"}});
    // Generation 1 with firmware 2.1: the version reply then ends in hardware type 0x02 and
    // version 0x21.
    auto controller = std::make_shared<FakeController>(1, 2, 1);
    RadioFake::FtdiPeer peer(library, "FT1A2B3C", controller);
    Poco::AutoPtr<Poco::DeviceIO::Ftd2xx::Ftd2xxChannel> channel(
        new Poco::DeviceIO::Ftd2xx::Ftd2xxChannel(new Poco::DeviceIO::Ftd2xx::Ftd2xxConfig(
            "FT1A2B3C", 2000000, 8, 0, 0, 0, 0, 0, 4096, 200, 2)));

    std::string reply;
    const std::string version = kPeerPrefix + bytes({0x05, 0x00, 0x00, 0x00});
    channel->write(version.data(), 8);
    EXPECT_EQ(channel->readString(reply, 8), kPeerPrefix + bytes({0x05, 0x00, 0x02, 0x21}));
    // A generation-2 controller must be refused on this path when the peer is constructed.
    EXPECT_THROW(
        RadioFake::FtdiPeer(library, "FT1A2B3C", std::make_shared<FakeController>(2, 1, 0)),
        Poco::InvalidArgumentException);
}

TEST(ControllerSysfsTest, TheEnumerationFindsThePeersPort)
{
    auto controller = std::make_shared<FakeController>(2, 1, 0);
    RadioFake::PtyPeer peer(controller);
    DeviceIOTest::FakeSysfs sysfs;
    // The returned name is what the enumeration must report, and opening it must lead to the
    // peer's pseudo-terminal, as the exchange at the end shows.
    const std::string port = RadioFake::addController(sysfs, 0, peer.slavePath());

    Poco::DeviceIO::Serial::VirtualSerialPortEnum ports(0x0483, 0xA027, "", "", sysfs.root());
    ASSERT_EQ(ports.count(), 1u);
    EXPECT_EQ(ports.at(0).portName, port);
    EXPECT_FALSE(ports.at(0).inUse);
    RawPort raw(port);
    EXPECT_EQ(raw.exchange(kSetChannel, 8), kSetChannel);
}

TEST(FakeRadioPeerTest, RunsUntilTerminatedBehindItsLink)
{
    DeviceIOTest::FakeSysfs sysfs;
    // The link lies beside the simulated tree and not inside it, since the suffix is added to the
    // root's own name.
    const std::string link = sysfs.root() + "-controller";
    PeerProgram peer(FAKE_RADIO_PEER,
                     {"--generation", "2", "--pods", "A00012:2,A00013:4", "--link", link});
    // Ready means that the program has printed READY, and by then the link exists.
    ASSERT_TRUE(peer.ready()) << peer.printed();

    {
        RawPort port(link);
        EXPECT_EQ(port.exchange(kSetChannel, 8), kSetChannel);
        // The pods stand on channel code 0: select A00012 there and read its version.
        port.exchange(kPeerPrefix + bytes({0x04, 0x02, 0x0F, 0x00}), 8);
        // The serial is selected as in a direct exchange, low 16 bits first. Each echo is read
        // off, so that the version reply is the next thing in the port.
        port.exchange(kPeerPrefix + bytes({0x04, 0x04, 0x00, 0x12}), 8);
        port.exchange(kPeerPrefix + bytes({0x04, 0x03, 0x12, 0xA0}), 8);
        EXPECT_EQ(port.exchange(kPeerPrefix + bytes({0x03, 0x80, 0x00, 0x00}), 8),
                  kPeerPrefix + bytes({0x03, 0x80, 0x01, 0x10}));
    }

    // SIGTERM ends the program's wait and not the process itself, so it returns from main with 0.
    EXPECT_EQ(peer.terminate(), 0);
    // terminate() has already collected the exit status, so there is no child left to wait for.
    EXPECT_EQ(::waitpid(peer.id(), nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD) << "reaped, no zombie";
    // access() follows the link, so it fails when the link is gone.
    EXPECT_NE(::access(link.c_str(), F_OK), 0) << "link removed";
}

TEST(FakeRadioPeerProcessTest, PlaysABluetoothPodOfEitherKind)
{
    struct Case
    {
        const char* kind;
        std::size_t frameBytes;
    };
    // The frame lengths include the prefix and the 0x01 byte: 34 leaves 29 bytes of payload and 21
    // leaves 16.
    for (const Case& c : {Case{"vktnrplz", 34}, Case{"t2", 21}})
    {
        SCOPED_TRACE(c.kind);
        PeerProgram peer(FAKE_RADIO_PEER, {"--bt", c.kind});
        ASSERT_TRUE(peer.ready()) << peer.printed();
        {
            RawPort port(peer.slavePath());
            // A Bluetooth pod stands behind the port itself, so it answers without a channel or a
            // serial being selected first.
            EXPECT_EQ(port.exchange(kPeerPrefix + bytes({0x03, 0x80, 0x00, 0x00}), 8),
                      kPeerPrefix + bytes({0x03, 0x80, 0x00, 0x10}));
            // 5000 units: 5 ms (VKTNRPLz) or 3.75 ms (generation 2) per frame.
            const std::string period = kPeerPrefix + bytes({0x02, 0x81, 0x13, 0x88});
            EXPECT_EQ(port.exchange(period, 8), period);
            const std::string start = kPeerPrefix + bytes({0x02, 0x86, 0x01, 0x00});
            // Echo and frames are read together: 8 + 2 * 34 = 76 bytes for the first kind and 8 +
            // 2 * 21 = 50 for the second.
            const std::string echoAndFrames = port.exchange(start, 8 + 2 * c.frameBytes);
            ASSERT_GE(echoAndFrames.size(), 8 + 2 * c.frameBytes);
            EXPECT_EQ(echoAndFrames.substr(0, 8), start);
            const std::string frames = echoAndFrames.substr(8);
            EXPECT_EQ(frames.substr(0, 5), kPeerPrefix + bytes({0x01}));
            EXPECT_EQ(frames.substr(c.frameBytes, 5), kPeerPrefix + bytes({0x01}));
            EXPECT_EQ(frames.substr(5, 3), bytes({0x00, 0x00, 0x00})) << "kind 0, frame 0";
            // The frame number is the last two of these bytes, so the second frame must carry 1.
            EXPECT_EQ(frames.substr(c.frameBytes + 5, 3), bytes({0x00, 0x00, 0x01}));
        }
        EXPECT_EQ(peer.terminate(), 0);
    }
}

TEST(FakeRadioPeerTest, LogsTheWritesAndStreamsThePodsSample)
{
    DeviceIOTest::FakeSysfs sysfs;
    const std::string link = sysfs.root() + "-controller";
    const std::string log = sysfs.root() + "-peer.log";
    // No generation is given, so the program uses its default of 2. The pod has firmware 2.1 and
    // 13 sample bytes, which fill a generation-2 frame exactly.
    PeerProgram peer(FAKE_RADIO_PEER, {"--pods", "A00012:2:2.1:0102030405060708090a0b0c0d",
                                       "--link", link, "--log", log});
    ASSERT_TRUE(peer.ready()) << peer.printed();
    {
        RawPort port(link);
        port.exchange(kPeerPrefix + bytes({0x04, 0x02, 0x0F, 0x00}), 8);
        port.exchange(kPeerPrefix + bytes({0x04, 0x04, 0x00, 0x12}), 8);
        port.exchange(kPeerPrefix + bytes({0x04, 0x03, 0x12, 0xA0}), 8);
        EXPECT_EQ(port.exchange(kPeerPrefix + bytes({0x03, 0x80, 0x00, 0x00}), 8),
                  kPeerPrefix + bytes({0x03, 0x80, 0x01, 0x21}))
            << "the version given";
        // Puts the pod in slot 0 before the controller starts the stream with a period of 0x3E8 =
        // 1000 ticks.
        port.exchange(kPeerPrefix + bytes({0x02, 0x86, 0x01, 0x00}), 8);
        port.exchange(kPeerPrefix + bytes({0x04, 0x01, 0x83, 0xE8}), 8);
        // Eight bytes more than a frame, so a frame that starts as late as offset 8 is still
        // complete: 8 + 21 = 29.
        const std::string frames = receive(port.fd(), 8 + 21);
        const auto frame = frames.find(kPeerPrefix + bytes({0x01}));
        ASSERT_NE(frame, std::string::npos);
        ASSERT_GE(frames.size(), frame + 21);
        // Offset 8 skips the prefix, 0x01, the slot and the two-byte frame number.
        EXPECT_EQ(frames.substr(frame + 8, 13), bytes({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}))
            << "the sample after slot and frame number";
    }
    // The log is read after the program has ended, so no line can still be on its way.
    peer.terminate();

    std::ifstream in(log);
    std::vector<std::string> written;
    for (std::string line; std::getline(in, line);)
        written.push_back(line);
    // The lines keep the order of sending. The version read has code 3 and leaves no line between
    // the selection and the pod's write.
    const std::vector<std::string> expected = {"ctrl 02 0F00", "ctrl 04 0012", "ctrl 03 12A0",
                                               "pod A00012 86 0100", "ctrl 01 83E8"};
    EXPECT_EQ(written, expected) << "writes only, reads left out";
}

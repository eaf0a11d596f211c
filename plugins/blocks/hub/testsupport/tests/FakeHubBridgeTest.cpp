// The bridge board with the chip in a process of its own: ready, answering
// at its rate only, and gone cleanly on SIGTERM.
#include "Hub/UartSpiBridgeAdapter.h"
#include "Hub/serial_port.h"
#include "Hub/serial_routines.h"
#include "RadioFake/PeerProgram.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <sys/wait.h>

using DeviceIOTest::bytes;

namespace
{

// The answer to a request, or what came within the limit.
std::string exchange(const std::string& path, int baud, const std::string& request,
                     std::size_t answerBytes, std::uint32_t limitMs)
{
    serial_port* port = serial_open(path.c_str(), baud, 0, 0);
    if (port == nullptr)
        return "cannot open";
    serial_write(port, reinterpret_cast<const std::uint8_t*>(request.data()),
                 static_cast<int>(request.size()));
    std::string answer(answerBytes, '\0');
    serial_timeouts timeouts{};
    timeouts.read_constant_ms = limitMs;
    serial_set_timeouts(port, &timeouts);
    const int got = serial_read(port, reinterpret_cast<std::uint8_t*>(&answer[0]),
                                static_cast<int>(answerBytes));
    serial_close(port);
    return answer.substr(0, static_cast<std::size_t>(std::max(got, 0)));
}

} // namespace

TEST(FakeHubBridgeTest, AnswersTheInformationReadAtItsRateOnly)
{
    const std::string infoHex = "000002010007000000040000000020";
    RadioFake::PeerProgram peer(FAKE_HUB_BRIDGE, {"--info", infoHex, "--baud", "921600"});
    ASSERT_TRUE(peer.ready()) << peer.printed();
    const std::string request = bytes({0x55, 0xAA, 0x55, 0xAA, 0x05, 0x00, 0x0F, 0x00});
    EXPECT_EQ(exchange(peer.slavePath(), 2000000, request, 23, 200), "")
        << "silent at another rate";
    EXPECT_EQ(exchange(peer.slavePath(), 921600, request, 23, 10000),
              bytes({0x55, 0xAA, 0x55, 0xAA, 0x85, 0x00, 0x0F, 0x00}) +
                  DeviceIOTest::fromHex(infoHex));
    EXPECT_EQ(peer.terminate(), 0);
    EXPECT_EQ(::waitpid(peer.id(), nullptr, WNOHANG), -1) << "no zombie";
}

TEST(FakeHubBridgeTest, TheChipBehindTheBoardGivesItsScriptedIdentity)
{
    RadioFake::PeerProgram peer(FAKE_HUB_BRIDGE, {"--whoami", "a7"});
    ASSERT_TRUE(peer.ready()) << peer.printed();
    DeviceIOTest::SimulatedTime time;
    Hub::UartSpiBridgeAdapter adapter;
    adapter.setPort(peer.slavePath());
    ASSERT_NO_THROW(adapter.open());
    std::uint8_t identity = 0;
    adapter.readReg(0, &identity, 1);
    EXPECT_EQ(identity, 0xA7);
    adapter.close();
    EXPECT_EQ(peer.terminate(), 0);
    EXPECT_EQ(::waitpid(peer.id(), nullptr, WNOHANG), -1) << "no zombie";
}

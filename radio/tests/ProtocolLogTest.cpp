#include "Tidelink/ProtocolLog.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/ProtocolLogger.h"
#include "Tidelink/ReadFrameCommand.h"
#include "Tidelink/ReadRawDataCommand.h"
#include "Tidelink/ReadRegisterCommand.h"
#include "Tidelink/WriteRegisterCommand.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/ScriptChannel.h"
#include "TestSupport.h"

#include <Poco/Logger.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

using DeviceIOTest::ScriptChannel;
using namespace Tidelink;

using DeviceIOTest::bytes;

namespace
{

const std::string Prefix = Protocol::prefix();

// The lines of a protocol log without their time stamps; each must have one.
std::vector<std::string> logLines(const std::string& path)
{
    static const std::regex stamp(R"(^\[\d\d:\d\d:\d\d\.\d\d\d\] )");
    std::vector<std::string> lines;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
    {
        EXPECT_TRUE(std::regex_search(line, stamp)) << line;
        lines.push_back(std::regex_replace(line, stamp, ""));
    }
    return lines;
}

// A protocol that logs to its own file in a temporary folder.
class LoggedProtocol
{
public:
    explicit LoggedProtocol(const std::string& path) : _path(path), _logger(createLogger(path))
    {
        _protocol->setChannel(_channel);
        _protocol->setLogger(_logger);
    }
    ~LoggedProtocol() { disconnect(); }

    void disconnect()
    {
        _protocol->setChannel(nullptr);
        _protocol->setLogger(nullptr);
        destroyLogger(_logger);
        _logger = nullptr;
    }

    ScriptChannel& channel() { return *_channel; }
    Protocol& protocol() { return *_protocol; }
    std::vector<std::string> lines() const { return logLines(_path); }

private:
    std::string _path;
    Poco::AutoPtr<ScriptChannel> _channel{new ScriptChannel()};
    Poco::AutoPtr<Protocol> _protocol{new Protocol()};
    Poco::Logger* _logger;
};

using MakeCommand = std::function<std::unique_ptr<Command>()>;

MakeCommand write(int code, int address, int value, bool expectReply)
{
    return [=]
    { return std::make_unique<WriteRegisterCommand>(Prefix, code, address, value, expectReply); };
}

MakeCommand frame(int id, int length)
{
    return [=]
    {
        static std::string output;
        return std::make_unique<ReadFrameCommand>(Prefix, id, length, &output);
    };
}

struct LogCase
{
    const char* what;
    MakeCommand make;
    std::string incoming;
    std::vector<std::string> lines;
    int writeLimit = 1 << 30;
};

} // namespace

TEST(ProtocolLogTest, EachExchangeWritesItsLines)
{
    static int value;
    static std::string raw;
    const MakeCommand readVersion = []
    { return std::make_unique<ReadRegisterCommand>(Prefix, 5, 0, &value); };
    const MakeCommand readRaw = [] { return std::make_unique<ReadRawDataCommand>(4, &raw); };
    const std::string echo = Prefix + bytes({0x04, 0x02, 0x0F, 0x12});
    const char* const tx = "TX:55:aa:55:aa:04:02:0f:12 [WRITE_FPGA_REG] RF_CHANNEL";
    const std::string dataFrame = Prefix + bytes({0x06, 0x02, 0x00, 0x3C});
    const char* const rxData = "RX:55:aa:55:aa:06:02:00:3c [DATA_FRAME] id:6";
    const LogCase cases[] = {
        {"write", write(4, 2, 0x0F12, true), echo, {tx, "RX:55:aa:55:aa:04:02:0f:12"}},
        {"short write", write(4, 2, 0x0F12, true), echo, {std::string(tx) + " (FAIL)"}, 7},
        {"wrong echo, then the echo",
         write(4, 2, 0x0F12, true),
         Prefix + bytes({0x04, 0x02, 0x0F, 0x13}) + echo,
         {tx, "RX:55:aa:55:aa:04:02:0f:13 (FAIL)", "RX:55:aa:55:aa:04:02:0f:12"}},
        {"controller time-out",
         write(4, 2, 0x0F12, true),
         Prefix + bytes({0xFF, 0xFF, 0xFF, 0xFF}),
         {tx, "RX:55:aa:55:aa:ff:ff:ff:ff (CTRL_TIMEOUT)"}},
        {"read",
         readVersion,
         Prefix + bytes({0x05, 0x00, 0x00, 0x07}),
         {"TX:55:aa:55:aa:05:00:00:00 [READ_FRGA_REG] VERSION", "RX:55:aa:55:aa:05:00:00:07"}},
        {"pod write",
         write(2, 0x8B, 6, false),
         "",
         {"TX:55:aa:55:aa:02:8b:00:06 [WRITE_SLAVE_REG] LOWPWR_CTRL"}},
        {"link check", write(0xFF, 0, 0, false), "", {"TX:55:aa:55:aa:ff:00:00:00 [ff] 00"}},
        {"registers outside the tables stay numbers",
         write(4, 0x20, 1, false),
         "",
         {"TX:55:aa:55:aa:04:20:00:01 [WRITE_FPGA_REG] 20"}},
        {"pod register outside the table",
         write(3, 0x9A, 0, false),
         "",
         {"TX:55:aa:55:aa:03:9a:00:00 [READ_SLAVE_REG] 9a"}},
        {"data frame", frame(6, 3), dataFrame, {rxData}},
        {"ids stay hexadecimal",
         frame(0x1A, 1),
         Prefix + bytes({0x1A, 0x00}),
         {"RX:55:aa:55:aa:1a:00 [DATA_FRAME] id:1a"}},
        {"frame of another id",
         frame(6, 3),
         Prefix + bytes({0x01, 1, 2, 3}) + dataFrame,
         {"RX:55:aa:55:aa:01:01:02:03 (FAIL)", rxData}},
        {"discarded bytes",
         frame(6, 3),
         bytes({0x00, 0x13}) + dataFrame,
         {"RX:00:13 (DISCARD)", rxData}},
        {"a 55 that breaks the prefix is not discarded",
         frame(6, 3),
         bytes({0x55}) + dataFrame,
         {"RX:55 (DISCARD)", rxData}},
        {"a truncated prefix is discarded",
         frame(6, 3),
         bytes({0x55, 0xAA, 0x55}) + dataFrame,
         {"RX:55:aa:55 (DISCARD)", rxData}},
        {"garbage before a time-out",
         frame(6, 3),
         bytes({0x01, 0x02, 0x55, 0xAA}),
         {"RX:01:02 (GARBAGE)", "RX:55:aa:... (COM_TIMEOUT)"}},
        {"silence", frame(6, 3), "", {"RX:... (COM_TIMEOUT)"}},
        {"a short frame",
         frame(6, 3),
         Prefix + bytes({0x06, 0x02}),
         {"RX:55:aa:55:aa:06:02:... (COM_TIMEOUT)"}},
        {"raw data", readRaw, bytes({0x01, 0xAB}), {"RX: [READ_RAW_DATA]", "RX:01:ab"}},
        {"no raw data", readRaw, "", {"RX: [READ_RAW_DATA]"}},
    };
    TestSupport::TempDir folder;
    int number = 0;
    for (const LogCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        LoggedProtocol logged(folder.file("case" + std::to_string(++number) + ".log"));
        logged.channel().queue(c.incoming);
        logged.channel().limitWrites(c.writeLimit);
        const std::unique_ptr<Command> command = c.make();
        logged.protocol().execute(*command);
        EXPECT_EQ(logged.lines(), c.lines);
    }
}

TEST(ProtocolLogTest, TwoProtocolsLogToTwoFilesAtOnce)
{
    TestSupport::TempDir folder;
    const std::string echo = Prefix + bytes({0x04, 0x02, 0x0F, 0x12});
    constexpr int kWrites = 50;
    std::vector<std::unique_ptr<LoggedProtocol>> protocols;
    for (const char* name : {"first.log", "second.log"})
        protocols.push_back(std::make_unique<LoggedProtocol>(folder.file(name)));
    std::vector<std::thread> threads;
    for (auto& logged : protocols)
        threads.emplace_back(
            [&logged, &echo]
            {
                for (int i = 0; i < kWrites; ++i)
                {
                    logged->channel().queue(echo);
                    WriteRegisterCommand command(Prefix, 4, 2, 0x0F12, true);
                    logged->protocol().execute(command);
                }
            });
    for (std::thread& thread : threads)
        thread.join();
    for (auto& logged : protocols)
    {
        const std::vector<std::string> lines = logged->lines();
        ASSERT_EQ(lines.size(), 2u * kWrites);
        EXPECT_EQ(lines.back(), "RX:55:aa:55:aa:04:02:0f:12");
    }
}

TEST(ProtocolLogTest, AProtocolLogsAgainAfterAReconnect)
{
    TestSupport::TempDir folder;
    for (int connection = 1; connection <= 2; ++connection)
    {
        SCOPED_TRACE(connection);
        LoggedProtocol logged(folder.file("connection" + std::to_string(connection) + ".log"));
        WriteRegisterCommand command(Prefix, 0xFF, 0, 0, false);
        EXPECT_TRUE(logged.protocol().execute(command));
        logged.disconnect();
        EXPECT_FALSE(logged.protocol().execute(command));
        EXPECT_EQ(logged.lines(), std::vector<std::string>{"TX:55:aa:55:aa:ff:00:00:00 [ff] 00"});
    }
}

TEST(ProtocolLogTest, DestroyingALoggerRemovesOnlyThatOne)
{
    TestSupport::TempDir folder;
    Poco::Logger* first = createLogger(folder.file("a.log"));
    Poco::Logger* second = createLogger(folder.file("b.log"));
    ASSERT_NE(first->name(), second->name());
    const std::string secondName = second->name();
    destroyLogger(first);
    EXPECT_NE(Poco::Logger::has(secondName), nullptr);
    destroyLogger(second);
    EXPECT_EQ(Poco::Logger::has(secondName), nullptr);
    destroyLogger(nullptr);
}

TEST(ProtocolLogTest, RegisterNamesFollowTheCommandsDevice)
{
    const std::vector<std::string> pod = {
        "VERSION",     "SAMPLE_PERIOD", "MAGRST_CTRL", "TEST_CTRL", "TDMA_DELAY", "EEPROM_OFFSET",
        "ID",          "RF_CHANNEL",    "RF_CTRL",     "VBATT",     "VTEMP",      "LOWPWR_CTRL",
        "EEPROM_CTRL", "ACC_CTRL",      "MAG_CTRL",    "GYR_CTRL",  "90"};
    const std::vector<std::string> controller = {"VERSION",        "TDMA_PERIOD",
                                                 "RF_CHANNEL",     "SLAVE_ADDR_MSB",
                                                 "SLAVE_ADDR_LSB", "PAIRING_CTRL",
                                                 "TEST",           "EEPROM_DATA",
                                                 "EEPTROM_CTRL",   "FRAME_MODE",
                                                 "EEPROM_ADDR",    "SYNC_CTRL",
                                                 "FWU_VERSION",    "0d"};
    for (std::uint8_t code : {2, 3})
        for (std::size_t i = 0; i < pod.size(); ++i)
        {
            std::ostringstream name;
            writeRegisterName(name, code, 0x80 + static_cast<int>(i));
            EXPECT_EQ(name.str(), pod[i]);
        }
    for (std::uint8_t code : {4, 5})
        for (std::size_t i = 0; i < controller.size(); ++i)
        {
            std::ostringstream name;
            writeRegisterName(name, code, static_cast<int>(i));
            EXPECT_EQ(name.str(), controller[i]);
        }
    std::ostringstream other;
    writeRegisterName(other, 0xFF, 2);
    writeCommandName(other, 0x07);
    EXPECT_EQ(other.str(), "0207");
}

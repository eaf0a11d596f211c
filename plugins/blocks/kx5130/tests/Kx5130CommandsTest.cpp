// Commands to the KX5130 and their responses: the response store by
// command, answers that do not fit the request, and time-outs.
#include "Kx5130Fixture.h"

#include "Hub/driver_status.h"
#include "Hub/kx51xx_protocol.h"
#include "HubFake/Packets.h"

#include "DeviceIOTest/Bytes.h"

#include <cstring>

using DeviceIOTest::bytes;
using Kx5130Test::Kx5130Fixture;

namespace
{

// boot() runs before each test. Responses end up in the driver's single answer store: command()
// fills it over the bus, and answer() returns what is in it, so a test reads the answer before it
// sends the next command.
class Kx5130CommandsTest : public Kx5130Fixture
{
protected:
    void SetUp() override { boot(); }
    std::int32_t command(std::uint8_t chipId, std::uint8_t id)
    {
        return kx51xx_command_with_answer(chip(), chipId, id, nullptr, 0);
    }
    std::string answer() const
    {
        // The length is passed because answers hold zero bytes: word(1000) is E8 03 00 00 and
        // would otherwise end after two bytes.
        return std::string(reinterpret_cast<const char*>(_device.chip.answer),
                           _device.chip.answerLength);
    }
};

std::string word(std::int32_t value)
{
    return HubFake::u32le(static_cast<std::uint32_t>(value));
}

std::string floats(std::initializer_list<float> values)
{
    // Collects the raw bytes of the floats, so the comparison with the store is bit for bit. The
    // values are therefore ones a float holds exactly.
    std::string out;
    for (float f : values)
        out.append(reinterpret_cast<const char*>(&f), sizeof f);
    return out;
}

} // namespace

TEST_F(Kx5130CommandsTest, ResponsesAreStoredByTheirCommand)
{
    const std::string seventy(70, '\x5A');
    // The explicit 8 keeps the four zero bytes behind "-rc1", which the plain constructor would
    // cut off. The whole answer is 3 + 8 + 4 = 15 bytes.
    const std::string version =
        bytes({5, 1, 2}) + std::string("-rc1\0\0\0\0", 8) + word(0x01020304);
    struct Case
    {
        int command;
        std::string payload;
        std::string stored; // "" and not ready for a response that is not kept
    };
    // Command 7 divides by 2^30, so -(1 << 29) becomes -0.5; the 28 zero bytes give the other
    // seven of its nine floats. Command 9 divides by 2^16: 3 << 15 is 98304, or 1.5. Command 14
    // stores any non-zero byte as 1, as the 7 shows.
    const Case cases[] = {
        {7, word(1 << 30) + word(-(1 << 29)) + std::string(28, '\0'),
         floats({1.0f, -0.5f, 0, 0, 0, 0, 0, 0, 0})},
        {9, word(1 << 16) + word(3 << 15) + word(-(1 << 14)), floats({1.0f, 1.5f, -0.25f})},
        {11, version, version},
        {13, word(1000), word(1000)},
        {14, bytes({7}), bytes({1})},
        {14, bytes({0}), bytes({0})},
        {16, bytes({2, 1}) + word(0x20010000), bytes({2, 1}) + word(0x20010000)},
        {18, seventy, seventy.substr(0, 64)}, // the frame carries 66; 64 are kept
        {15, bytes({1}), ""},
    };
    for (const Case& c : cases)
    {
        // Without this reset the row for command 15 would still see the flag and bytes of the row
        // before it.
        _log.clear();
        chip()->answerReceived = 0;
        chip()->answerLength = 0;
        const int packets = HubFake::answerPackets(c.command);
        const std::string frame = HubFake::commandFrame(3, c.command, c.payload, packets);
        // The frame goes straight into the parser, so neither the bus nor a waiting command takes
        // part.
        kx51xx_parse_mirror(chip(), reinterpret_cast<const std::uint8_t*>(frame.data()),
                            static_cast<std::uint32_t>(frame.size()));
        // The logged size is what the packets can carry, not what was put in: 6 bytes in the first
        // and 10 in each further one, so seven packets give 66.
        EXPECT_TRUE(_log.contains("Receive response (id=3, command=" + std::to_string(c.command) +
                                  ", payload=" + std::to_string(6 + 10 * (packets - 1)) + ")"))
            << c.command << "\n"
            << _log.text();
        EXPECT_EQ(chip()->answerReceived, c.stored.empty() ? 0 : 1) << c.command;
        EXPECT_EQ(answer(), c.stored) << c.command;
    }
    // The log is cleared for each row, so this line is found only while command 15 stays the last
    // row.
    EXPECT_TRUE(
        _log.contains("Unexpected response data frame received for command id 15. Ignored."));
}

TEST_F(Kx5130CommandsTest, AnswersThatDoNotFitOrDoNotCome)
{
    _chip->firmware().setPing(2, 1);
    ASSERT_EQ(command(2, 14), DRIVER_SUCCESS) << _log.text();
    EXPECT_EQ(answer(), bytes({1}));
    ASSERT_EQ(command(0, 13), DRIVER_SUCCESS);
    EXPECT_EQ(answer(), word(1000));

    struct Case
    {
        const char* what;
        int redirectChip; // -1: the firmware stays silent
        int redirectCommand;
        std::int32_t status;
        long long slept;
    };
    const Case cases[] = {
        {"another sensor", 3, 14, DRIVER_ERROR_UNEXPECTED, 0},
        {"another command", 2, 13, DRIVER_ERROR_UNEXPECTED, 0},
        {"no answer", -1, 0, DRIVER_ERROR_TIMEOUT, 1000},
    };
    for (const Case& c : cases)
    {
        _log.clear();
        if (c.redirectChip >= 0)
            _chip->firmware().redirectNextAnswer(c.redirectChip, c.redirectCommand);
        // Set in every row, so that silence applies to the time-out row alone.
        _chip->firmware().setSilent(14, c.redirectChip < 0);
        const long long before = slept();
        const std::size_t sleepsBefore = _time.sleeps().size();
        EXPECT_EQ(command(2, 14), c.status) << c.what;
        EXPECT_EQ(slept() - before, c.slept) << c.what;
        // One local list supplies both iterators. Skipping the first sleepsBefore entries leaves
        // the sleeps of this command.
        const auto sleeps = _time.sleeps();
        // Count and value, not a list of two: the time-out row expects 1000 / 2 = 500 sleeps of 2,
        // the other rows none.
        EXPECT_EQ(std::vector<long>(sleeps.begin() + sleepsBefore, sleeps.end()),
                  std::vector<long>(c.slept / 2, 2))
            << c.what << ": polled every 2 ms";
        if (c.status == DRIVER_ERROR_UNEXPECTED)
        {
            EXPECT_TRUE(_log.contains("Unexpected response for command")) << c.what;
            // Both pairs are logged even when only one differs: the first row reads "sensor 3 !=
            // 2" and also "command 14 != 14".
            EXPECT_TRUE(_log.contains("sensor " + std::to_string(c.redirectChip) + " != 2"));
            EXPECT_TRUE(_log.contains("command " + std::to_string(c.redirectCommand) + " != 14"));
        }
    }
    _chip->firmware().setSilent(14, false);
}

TEST_F(Kx5130CommandsTest, ALateAnswerIsNotTakenForTheNextCommands)
{
    // The ping gives up; its answer comes only during the next command, and
    // each read of the chip then brings one packet.
    _chip->firmware().setSilent(14, true);
    ASSERT_EQ(command(2, 14), DRIVER_ERROR_TIMEOUT);
    _chip->firmware().setSilent(14, false);
    // Queued before the next command is sent, so the old answer is read first. With one packet per
    // read it also arrives alone, and the driver has to go on reading to reach its own answer.
    _chip->pushFifo(1, HubFake::commandFrame(2, 14, bytes({1}), 1));
    _chip->setCountCap(1, 1);
    _log.clear();
    EXPECT_EQ(command(0, 13), DRIVER_SUCCESS) << _log.text();
    // The late ping carried 1, so 1000 shows that it did not reach the store.
    EXPECT_EQ(answer(), word(1000));
    EXPECT_TRUE(_log.contains("Late response (id=2, command=14) dropped")) << _log.text();
    _chip->firmware().setPing(1, 1);
    EXPECT_EQ(command(1, 14), DRIVER_SUCCESS) << "the stream stays in step";

    // A wrong answer is reported; the right one, coming later, is dropped.
    _chip->firmware().redirectNextAnswer(1, 13);
    EXPECT_EQ(command(1, 14), DRIVER_ERROR_UNEXPECTED);
    // The command that wanted this answer has already failed, so command 13 must skip it like the
    // late ping above.
    _chip->pushFifo(1, HubFake::commandFrame(1, 14, bytes({1}), 1));
    EXPECT_EQ(command(0, 13), DRIVER_SUCCESS) << _log.text();
}

TEST_F(Kx5130CommandsTest, OnlyStatusRegisters25And32AreRead)
{
    // SetUp() has already run boot(), so the record is emptied to leave the transfers of this one
    // poll.
    _adapter.clearTransfers();
    ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS);
    std::vector<int> read;
    for (const auto& t : _adapter.transfers())
        if (!t.write)
            read.push_back(t.reg);
    // Comparing whole vectors also fixes the order and rules out a second read of either register.
    EXPECT_EQ(read, (std::vector<int>{25, 32}));
}

// The 14-byte packets of the KX5130: command frames encoded and decoded
// with the chip's tables, and the mirror parse with its resynchronisation.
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

// Tests the codec and the parser directly on the driver record. SetUp() is not overridden here, so
// a test that sends commands or polls FIFOs calls boot() itself.
class Kx5130FramesTest : public Kx5130Fixture
{
protected:
    // A frame of the command id with a payload of length bytes 1, 2, 3 ...
    static kx51xx_frame command(std::uint8_t chipId, std::uint8_t id, std::uint16_t length)
    {
        // Payload bytes count from 1, so a lost byte differs from the zeros the frame starts with.
        // The caller keeps length within the payload array.
        kx51xx_frame frame{};
        frame.kind = 1;
        frame.chipId = chipId;
        frame.commandOrStatus = id;
        for (std::uint16_t i = 0; i < length; ++i)
            frame.payload[i] = static_cast<std::uint8_t>(i + 1);
        frame.payloadLength = length;
        return frame;
    }
    // All packets of a frame, or "" when the encoder refused it.
    static std::string encode(kx51xx_frame frame)
    {
        std::string out;
        // The same frame object goes into each call and yields its next packet; being a copy, it
        // leaves the caller's frame alone. The limit of eight turns an encoder that never finishes
        // into a failure instead of a hang.
        for (int guard = 0; guard < 8; ++guard)
        {
            std::uint8_t packet[KX51XX_PACKET_SIZE];
            const std::int32_t status = kx51xx_frame_encode(&frame, packet);
            if (status == KX51XX_BAD_FRAME)
                return "";
            out.append(reinterpret_cast<const char*>(packet), sizeof packet);
            if (status == DRIVER_SUCCESS)
                return out;
            // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that
            // returns a value.
            EXPECT_EQ(status, KX51XX_MORE_PACKETS);
        }
        ADD_FAILURE() << "the encoder never ended";
        return out;
    }
    std::int32_t decode(kx51xx_frame& frame, const std::string& packet)
    {
        // The frame carries the progress from one packet to the next, so the parts of one frame
        // need the same object and a new frame needs a fresh one. The real size is passed on so
        // that a short packet can be tried.
        return kx51xx_decode_frame(chip(), &frame,
                                   reinterpret_cast<const std::uint8_t*>(packet.data()),
                                   static_cast<std::uint32_t>(packet.size()));
    }
    // Parses the bytes as a drain would; returns the bytes kept.
    std::string parse(const std::string& fifo)
    {
        const auto* data = reinterpret_cast<const std::uint8_t*>(fifo.data());
        const std::uint32_t keep =
            kx51xx_parse_mirror(chip(), data, static_cast<std::uint32_t>(fifo.size()));
        // The parser returns how many bytes at the end are still needed. For 57 bytes with 57 to
        // keep this is the whole input; for 0 it is "".
        return fifo.substr(fifo.size() - keep);
    }
    std::size_t count(const std::string& text) const
    {
        std::size_t n = 0;
        // Whole lines are compared, so these texts must match the driver's log exactly.
        for (const std::string& line : _log.lines())
            n += line == text;
        return n;
    }
};

const char* const kBadHeader = "Bad header/footer in fifo packet, dropping one byte...";
const char* const kOneLost =
    "Error parsing fifo packet. One packet lost. Retrying with current packet...";
const char* const kDropped = "Error parsing fifo packet. Dropping full packet...";

} // namespace

TEST_F(Kx5130FramesTest, CommandFramesGoAndComeBackWithTheirPacketCounts)
{
    // The second byte, 0x53, is chip id 19 plus 0x40 in this frame of kind 1. Then come packet
    // number 0 and command 15, and the unused payload is zero up to the closing 0xBE.
    EXPECT_EQ(encode(command(19, 15, 0)),
              bytes({0xEF, 0x53, 0x00, 0x0F, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xBE}));
    for (int id = 0; id <= 20; ++id)
    {
        const int packets = HubFake::commandPackets(id);
        const auto capacity = static_cast<std::uint16_t>(HubFake::payloadCapacity(packets));
        // Filling the frame to its capacity puts every payload position of every packet to the
        // test.
        const std::string sent = encode(command(5, static_cast<std::uint8_t>(id), capacity));
        ASSERT_EQ(sent.size(), KX51XX_PACKET_SIZE * std::size_t(packets)) << "command " << id;

        kx51xx_frame back{};
        back.kind = 1; // decoded as the chip's firmware takes it
        std::int32_t status = KX51XX_MORE_PACKETS;
        for (std::size_t at = 0; at < sent.size(); at += KX51XX_PACKET_SIZE)
        {
            // The starting value lets the first packet through. After that, a decoder that
            // finishes too early fails here, and one that still wants packets at the end fails
            // below the loop.
            ASSERT_EQ(status, KX51XX_MORE_PACKETS) << "command " << id;
            status = decode(back, sent.substr(at, KX51XX_PACKET_SIZE));
        }
        ASSERT_EQ(status, DRIVER_SUCCESS) << "command " << id;
        EXPECT_EQ(back.chipId, 5);
        EXPECT_EQ(back.commandOrStatus, id);
        ASSERT_EQ(back.payloadLength, capacity);
        const kx51xx_frame original = command(5, static_cast<std::uint8_t>(id), capacity);
        EXPECT_EQ(std::memcmp(back.payload, original.payload, capacity), 0) << "command " << id;
    }
    EXPECT_EQ(encode(command(5, 21, 0)), "") << "ids above 20 are refused";
    EXPECT_EQ(encode(command(5, 255, 0)), "");
}

TEST_F(Kx5130FramesTest, PacketsThatCannotStartOrContinueAFrame)
{
    const std::string packet = HubFake::dataFrame(1, 0, 0, 0, "", 1);
    std::string secondPart = packet;
    // Byte 2 is the packet number, which has to be 0 in the first packet of a frame.
    secondPart[2] = 1;
    std::string noCount = HubFake::commandFrame(0, 17, "", 1); // answers of 17 do not exist
    struct Case
    {
        const char* what;
        std::string packet;
        std::int32_t status;
    };
    const Case cases[] = {
        {"13 bytes", packet.substr(0, 13), KX51XX_BAD_FRAME},
        {"a first part numbered 1", secondPart, KX51XX_BAD_PACKET},
        {"an answer without a packet count", noCount, KX51XX_BAD_FRAME},
        {"a whole one-packet frame", packet, DRIVER_SUCCESS},
    };
    for (const Case& c : cases)
    {
        // A fresh frame for each row, so that no state of a refused packet reaches the next one.
        kx51xx_frame frame{};
        EXPECT_EQ(decode(frame, c.packet), c.status) << c.what;
    }
    boot();
    const std::uint8_t payload[67] = {};
    // The size is checked before anything is written, so a payload that is too long leaves no
    // partial frame in FIFO 0.
    EXPECT_EQ(kx51xx_send_command(chip(), 0, 17, payload, 67), DRIVER_ERROR_SIZE);
    EXPECT_TRUE(_chip->fifo(0).empty()) << "nothing sent";
}

TEST_F(Kx5130FramesTest, TheMirrorResynchronisesAndKeepsIncompleteFrames)
{
    const std::string accelerometer =
        HubFake::dataFrame(1, 0, 0, 5, bytes({0x00, 0x08, 0, 0, 0, 0}), 1);
    // Chip id 41 takes five packets on this chip.
    const std::string statistics =
        HubFake::dataFrame(41, 0, 0, 9, std::string(44, '\x01'),
                           HubFake::dataPackets(41, HubFake::ChipVariant::Kx5130));
    // Five packets of 14 bytes; the cuts at 28 and 56 below rely on these borders.
    ASSERT_EQ(statistics.size(), 70u);
    std::string wrongSecond = statistics.substr(0, 28);
    wrongSecond[14 + 2] = 2; // the second part says it is the third
    struct Case
    {
        const char* what;
        std::string fifo;
        std::vector<std::uint32_t> types;
        std::string kept;
        std::vector<std::pair<const char*, std::size_t>> lines; // line, times
    };
    // In the second row the packet numbered 2 arrives where 1 is due, so the first packet is given
    // up as lost. The current packet is then tried as the start of a frame, fails because its
    // number is not 0, and is dropped whole. In the third row four packets and a single header
    // byte, 57 bytes in all, must stay, because the rest may come with the next read.
    const Case cases[] = {
        {"three bytes of garbage are dropped one by one",
         bytes({1, 2, 3}) + accelerometer,
         {1},
         "",
         {{kBadHeader, 3}, {kOneLost, 0}}},
        {"a second part numbered 2 starts a frame of its own",
         wrongSecond,
         {},
         "",
         {{kOneLost, 1}, {kDropped, 1}, {kBadHeader, 0}}},
        {"the packets of an incomplete frame stay",
         statistics.substr(0, 56) + bytes({0xEF}),
         {},
         statistics.substr(0, 56) + bytes({0xEF}),
         {{kBadHeader, 0}}},
        {"a frame of five packets",
         accelerometer + statistics,
         {1, 43},
         "",
         {{kBadHeader, 0}, {kDropped, 0}}},
    };
    for (const Case& c : cases)
    {
        _log.clear();
        _events.clear();
        EXPECT_EQ(parse(c.fifo), c.kept) << c.what;
        std::vector<std::uint32_t> types;
        for (const SensorEvent& e : _events)
            types.push_back(e.sensorType);
        EXPECT_EQ(types, c.types) << c.what;
        // A count of 0 states that the line must not appear at all.
        for (const auto& [line, times] : c.lines)
            EXPECT_EQ(count(line), times) << c.what << ": " << line << "\n" << _log.text();
    }
}

TEST_F(Kx5130FramesTest, AFrameCutAcrossFifoReadsCompletesOnTheNextRead)
{
    boot();
    const std::string statistics = HubFake::dataFrame(41, 0, 0, 9, std::string(44, '\x02'), 5);
    // 42 bytes are three of the five packets; the other 28 follow before the second poll.
    _chip->pushFifo(1, statistics.substr(0, 42));
    ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS);
    EXPECT_TRUE(_events.empty());
    EXPECT_EQ(chip()->fifos[1].fill, 42u) << "three packets wait in the mirror";
    _chip->pushFifo(1, statistics.substr(42));
    ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS);
    ASSERT_EQ(_events.size(), 1u) << _log.text();
    EXPECT_EQ(_events[0].sensorType, 43u);
    // The first three packets carry 6 + 10 + 10 = 26 payload bytes, so offset 40 lies in the fifth
    // packet. The value is right only if both reads were joined into one frame.
    EXPECT_EQ(HubDriverTest::payloadAt<std::uint32_t>(_events[0], 40), 0x02020202u);
    EXPECT_EQ(chip()->fifos[1].fill, 0u);
}

TEST_F(Kx5130FramesTest, AMirrorWithoutRoomForAPacketIsEmptiedFirst)
{
    boot();
    const std::string accelerometer =
        HubFake::dataFrame(1, 0, 0, 5, bytes({0x00, 0x08, 0, 0, 0, 0}), 1);
    // Large enough for the two packets of the first poll, but after them too small for another 14.
    chip()->fifos[1].mirrorSize = 40;
    // Two packets of a five-packet frame wait: 12 bytes of room are left.
    _chip->pushFifo(1, HubFake::dataFrame(41, 0, 0, 9, "", 5).substr(0, 28));
    ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS);
    // Makes sure the mirror really is short of room before the second poll, which is where the
    // check takes effect.
    ASSERT_EQ(chip()->fifos[1].fill, 28u);
    _chip->pushFifo(1, accelerometer);
    ASSERT_EQ(kx51xx_poll(&_device), DRIVER_SUCCESS);
    EXPECT_TRUE(_log.contains("FIFO miror remaining size below < PACKET_SIZE. Something bad "
                              "happen. Resetting buffer."))
        << _log.text();
    // The two waiting packets are given up, and the new one starts a frame of its own instead of
    // being taken as the third part of theirs.
    ASSERT_EQ(_events.size(), 1u) << "the mirror was emptied, then read";
    EXPECT_EQ(_events[0].sensorType, 1u);
}

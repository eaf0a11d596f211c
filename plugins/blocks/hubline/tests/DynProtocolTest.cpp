// The UART framing and the packet codec: bytes in, packets, transport errors
// and log lines out; and the encoding of every command.
#include "HublineTestRig.h"

#include "HubTest/Hex.h"

#include "Hubline/DynProTransportUart.h"
#include "Hubline/DynProtocol.h"

#include <gtest/gtest.h>

#include <map>

using HublineTest::bytes;

namespace
{

// Transport and codec joined as the driver joins them, recording what comes out.
struct CodecRig
{
    // The two state machines run in step: the transport strips sync and length, and the codec sees
    // the bytes in between. Both must be back at state 0 before a new frame can start.
    DynProTransportUart transport;
    DynProtocol codec;
    std::vector<std::string> packets; // "class/id/value"
    // Counts the transport's error events. Frames the codec rejects do not add to it directly;
    // they show up through the bytes they leave behind.
    int errors = 0;

    // Both init calls store `this` as the user pointer, so a rig must stay at its address once
    // built. Copying or moving it would leave the callbacks writing to the old object.
    CodecRig()
    {
        DynProTransportUart_init(&transport, &CodecRig::onTransport, this);
        DynProtocol_init(&codec, &CodecRig::onPacket, this);
    }

    // Feeds the input one byte at a time, as a UART delivers it. The cast keeps values above 0x7F,
    // such as 0xAA, from being sign-extended where char is signed.
    void feed(const std::string& input)
    {
        for (char c : input)
            DynProTransportUart_processByte(&transport, static_cast<uint8_t>(c));
    }

    // Routes transport events to the codec: the frame size sets how many bytes to expect, and
    // received bytes are then decoded one by one. A negative result from the codec means it has
    // given up on the frame.
    static void onTransport(int32_t event, int32_t value, void* user)
    {
        auto* self = static_cast<CodecRig*>(user);
        if (event == DYNPRO_EVENT_ERROR)
            ++self->errors;
        else if (event == DYNPRO_EVENT_PKT_SIZE)
            DynProtocol_setFrameSize(&self->codec, static_cast<uint16_t>(value));
        else if (event == DYNPRO_EVENT_RX_BYTE &&
                 DynProtocol_processPktByte(&self->codec, static_cast<uint8_t>(value)) < 0)
        {
            // Both sides are reset together. With the transport back at its start, the rest of the
            // rejected frame is read as if a new frame were beginning, so the leftover bytes
            // become sync errors.
            DynProTransportUart_reset(&self->transport);
            DynProtocol_reset(&self->codec);
        }
    }

    static void onPacket(int32_t packetClass, uint8_t id, const DynProPacket* packet, void* user)
    {
        static_cast<CodecRig*>(user)->packets.push_back(std::to_string(packetClass) + "/" +
                                                        std::to_string(id) + "/" +
                                                        std::to_string(packet->value));
    }
};

// Sync bytes 55 AA, length 3 with the low byte first, then the packet 43 10 2A. It decodes to
// "1/16/42": class 1, id 0x10 and value 0x2A. Many rows append it to show that decoding recovers
// after bad input.
const std::string whoamiResponse = bytes({0x55, 0xAA, 0x03, 0x00, 0x43, 0x10, 0x2A});

struct FramingCase
{
    const char* name;
    std::string input;
    std::vector<std::string> packets;
    // Equals the bytes left over after a rejection, plus stray sync bytes. In the short sensor
    // frame the codec stops at 01, the fourth of ten bytes, and the six zeros that follow give 6.
    // Group id 2 is refused at its first byte, leaving 10 and 2A, hence 2. A frame refused at its
    // last byte gives 0.
    int errors;
    const char* logLine; // expected once; "" for none
};

TEST(DynProtocolTest, FramingTable)
{
    // The two bias rows differ in the length byte, 0xC8 (200) against 0x40 (64), while both frames
    // really carry 64 data bytes (0x46 is 70, six of them header). The larger one yields no
    // packet, yet it is consumed whole, so errors stay at 0 and the next frame decodes.
    const std::vector<FramingCase> cases = {
        {"response", whoamiResponse, {"1/16/42"}, 0, ""},
        {"garbage before a frame",
         bytes({0xFF}) + whoamiResponse,
         {"1/16/42"},
         1,
         "DynProTransportUart: unexpected SYNC0 byte ff recevied"},
        {"bad second sync byte",
         bytes({0x55, 0x00}) + whoamiResponse,
         {"1/16/42"},
         1,
         "DynProTransportUart: unexpected SYNC1 byte 0 recevied"},
        {"frame shorter than its event",
         bytes({0x55, 0xAA, 0x0A, 0x00, 0x83, 0x30, 0x00, 0x01, 0, 0, 0, 0, 0, 0}) + whoamiResponse,
         {"1/16/42"},
         6,
         "DynProtocol: Frame size error. size=10B (expected 15B)"},
        {"group id 2",
         bytes({0x55, 0xAA, 0x03, 0x00, 0x42, 0x10, 0x2A}),
         {},
         2,
         "DynProtocol: Invalid group ID"},
        {"packet type 11",
         bytes({0x55, 0xAA, 0x03, 0x00, 0xC3, 0x10, 0x2A}),
         {},
         1,
         "DynProtocol: Unknown frame"},
        {"asynchronous id 47",
         bytes({0x55, 0xAA, 0x04, 0x00, 0x83, 0x2F, 0x00, 0x01}),
         {},
         2,
         "DynProtocol: Unknown frame"},
        {"sensor type 0",
         bytes({0x55, 0xAA, 0x04, 0x00, 0x83, 0x30, 0x00, 0x00}),
         {},
         0,
         "DynProtocol: Unexpected packet received."},
        {"sensor type 12",
         bytes({0x55, 0xAA, 0x04, 0x00, 0x83, 0x30, 0x00, 0x0C}),
         {},
         0,
         "DynProtocol: Unknown frame"},
        {"sensor type 67",
         bytes({0x55, 0xAA, 0x04, 0x00, 0x83, 0x30, 0x00, 0x43}),
         {},
         0,
         "DynProtocol: Unknown frame"},
        {"response id 20 has no length",
         bytes({0x55, 0xAA, 0x03, 0x00, 0x43, 0x14, 0x00}),
         {},
         1,
         "DynProtocol: returned payload is -1"},
        // A bias reading whose length byte exceeds the configuration store.
        {"bias configuration of 200 bytes",
         bytes({0x55, 0xAA, 0x46, 0x00, 0x43, 0x24, 0x00, 0x03, 0xC8, 0x01}) +
             std::string(64, '\0') + whoamiResponse,
         {"1/16/42"},
         0,
         "DynProtocol: Unexpected packet received."},
        {"bias configuration of 64 bytes",
         bytes({0x55, 0xAA, 0x46, 0x00, 0x43, 0x24, 0x00, 0x03, 0x40, 0x01}) +
             std::string(64, '\0'),
         {"1/36/0"},
         0,
         ""},
        // An empty frame ends at once instead of swallowing the next one.
        {"empty frame", bytes({0x55, 0xAA, 0x00, 0x00}) + whoamiResponse, {"1/16/42"}, 0, ""},
        {"command from the hub", bytes({0x55, 0xAA, 0x02, 0x00, 0x03, 0x10}), {"0/16/0"}, 0, ""},
        {"two frames", whoamiResponse + whoamiResponse, {"1/16/42", "1/16/42"}, 0, ""},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The log and the rig are built anew per row, log first, so no state or text carries over
        // and messages from the rig's set-up are caught too.
        HubFake::DriverLog log(5);
        CodecRig rig;
        rig.feed(c.input);
        EXPECT_EQ(c.packets, rig.packets);
        EXPECT_EQ(c.errors, rig.errors);
        if (*c.logLine)
        {
            EXPECT_TRUE(log.contains(c.logLine)) << log.text();
        }
        // Whatever the input, both machines must end up waiting for a new frame. A leftover state
        // would swallow the start of the next one.
        EXPECT_EQ(0, rig.transport.state);
        EXPECT_EQ(0, rig.codec.state);
    }
}

TEST(DynProtocolTest, FramesAreSentWithSyncAndLength)
{
    std::string out;
    std::vector<int> events;
    // The callback is a plain function pointer, so the lambda cannot capture. This struct carries
    // the two destinations through the user pointer instead.
    struct Sink
    {
        std::string* out;
        std::vector<int>* events;
    } sink{&out, &events};
    DynProTransportUart transport;
    DynProTransportUart_init(
        &transport,
        [](int32_t event, int32_t value, void* user)
        {
            auto* s = static_cast<Sink*>(user);
            s->events->push_back(event);
            if (event == DYNPRO_EVENT_TX_BYTE)
                *s->out += static_cast<char>(value);
            // The start event's value is recorded right after the event itself, which puts the
            // announced byte count into the same list as the event numbers.
            if (event == DYNPRO_EVENT_TX_START)
                s->events->push_back(value);
        },
        &sink);
    const uint8_t packet[] = {0x03, 0x10};
    EXPECT_EQ(0, DynProTransportUart_sendPacket(&transport, packet, 2));
    // Sync 55 aa, length 02 00 with the low byte first, then the two packet bytes unchanged.
    EXPECT_EQ("55aa02000310", HubTest::toHex(out.data(), out.size()));
    // Start event 4 announces 6 bytes, four of framing and two of packet. Six byte events (5)
    // follow, and the last 6 is the event that closes the transmission, not a count.
    EXPECT_EQ((std::vector<int>{4, 6, 5, 5, 5, 5, 5, 5, 6}), events);
}

// Payload lengths after the two header bytes, from the command table.
const std::map<int, int> commandLengths = {
    {0, 0},  {16, 0}, {17, 0}, {18, 0}, {19, 0}, {21, 1},  {22, 0}, {23, 1}, {25, 1},  {26, 1},
    {27, 5}, {28, 5}, {29, 1}, {30, 8}, {31, 2}, {32, 38}, {33, 1}, {34, 2}, {35, 67}, {36, 2}};

// Tries all 256 ids, so an id missing from the length table must be refused and an id in it must
// encode to exactly its listed size.
TEST(DynProtocolTest, EncodeEveryId)
{
    HubFake::DriverLog log(5);
    DynProtocol codec;
    DynProtocol_init(&codec, nullptr, nullptr);
    DynProCommandArgs args{};
    // Sensor 1 with everything else zero is accepted for all the ids in the table, so the id alone
    // decides the outcome of the first call.
    args.sensor = 1;
    // Ample for the longest command, id 35, which takes 67 + 2 = 69 bytes.
    uint8_t out[128];
    for (int id = 0; id < 256; ++id)
    {
        SCOPED_TRACE(id);
        uint16_t length = 0;
        auto known = commandLengths.find(id);
        const int rc =
            encode_command(&codec, static_cast<uint8_t>(id), &args, out, sizeof(out), &length);
        if (known == commandLengths.end())
        {
            EXPECT_EQ(-1, rc);
            continue;
        }
        ASSERT_EQ(0, rc);
        // The table leaves out the two header bytes, 0x03 and the id, which are checked just
        // below.
        EXPECT_EQ(known->second + 2, length);
        EXPECT_EQ(0x03, out[0]);
        EXPECT_EQ(id, out[1]);
        // One byte short of what the id needs is refused.
        EXPECT_EQ(-1, encode_command(&codec, static_cast<uint8_t>(id), &args, out,
                                     static_cast<uint16_t>(length - 1), &length));
    }
    // The log spans the whole loop: the first message comes from unknown ids, the second from the
    // short buffers.
    EXPECT_TRUE(log.contains("DynProtocol: Unexpected argument for encode_command()"));
    EXPECT_TRUE(log.contains("DynProtocol: output buffer size too small"));
}

TEST(DynProtocolTest, EncodeArguments)
{
    DynProtocol codec;
    DynProtocol_init(&codec, nullptr, nullptr);
    struct Case
    {
        const char* name;
        uint8_t id;
        DynProCommandArgs args;
        std::string expected; // hexadecimal prefix of the packet
        int length;
    };
    DynProCommandArgs bias{};
    bias.sensor = 1;
    bias.value = 3;
    bias.length = 12;
    // The fixed values are rescaled for the sensor: 65536 leaves as 00 08 (0x0800, or 2048) and
    // -65536 as 00 f8 (-2048), so both are divided by 32. The third value stays zero.
    bias.data.fixed[0] = 65536;
    bias.data.fixed[1] = -65536;
    DynProCommandArgs period{};
    period.sensor = 4;
    // 20000 is 0x4E20 and is sent as four bytes, low byte first: 20 4e 00 00.
    period.value = 20000;
    DynProCommandArgs query{};
    query.value = 4;
    // Sensor 49 (0x31) takes its data as raw bytes, so "abc" appears unscaled as 61 62 63 after
    // the length byte 03.
    DynProCommandArgs custom{};
    custom.sensor = 49;
    custom.value = 4;
    custom.length = 3;
    std::memcpy(custom.data.bytes, "abc", 3);
    const std::vector<Case> cases = {
        {"bias in the accelerometer's Q", 35, bias, "032301030c000800f80000", 69},
        {"period", 27, period, "031b04204e0000", 7},
        {"link query", 34, query, "03220004", 4},
        {"raw configuration", 35, custom, "0323310403616263", 69},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        uint8_t out[128];
        // The buffer starts out non-zero, so padding the encoder failed to clear would show up as
        // "ee" in the tail check.
        std::memset(out, 0xEE, sizeof(out));
        uint16_t length = 0;
        ASSERT_EQ(0, encode_command(&codec, c.id, &c.args, out, sizeof(out), &length));
        // Has to stop the test on a mismatch: a length shorter than the prefix would make the
        // string arithmetic below wrap around.
        ASSERT_EQ(c.length, length);
        const std::string hex = HubTest::toHex(out, length);
        EXPECT_EQ(c.expected, hex.substr(0, c.expected.size()));
        // The part after the prefix must be zeros. For the bias row, 69 bytes are 138 digits, 22
        // of them in the prefix, leaving 116 zeros.
        EXPECT_EQ(std::string(2 * length - c.expected.size(), '0'), hex.substr(c.expected.size()));
    }
    // More raw data than a configuration carries is refused.
    custom.length = 65;
    uint8_t out[128];
    uint16_t length = 0;
    // A configuration has room for 64 data bytes: 69 in total, less the two header bytes and the
    // sensor, value and length bytes.
    EXPECT_EQ(-1, encode_command(&codec, 35, &custom, out, sizeof(out), &length));
}

} // namespace

// The serial routines on a pseudo-terminal, the byte helpers and the image
// file readers.
#include "Hub/serial_port.h"
#include "Hub/serial_routines.h"

#include "DeviceIOTest/Bytes.h"
#include "DeviceIOTest/SimulatedTime.h"
#include "PtyTest/PtyPair.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

using DeviceIOTest::bytes;

namespace
{

// Releases an image with free; the default deleter of a uint8_t[] pointer would call delete[]
// instead. unique_ptr skips the deleter on null, so a failed load needs no check of its own.
struct FreeBytes
{
    void operator()(uint8_t* bytes) const { std::free(bytes); }
};
using Image = std::unique_ptr<uint8_t[], FreeBytes>;

// The size is passed along because the data may hold zero bytes: a string built from the pointer
// alone would end at the first one.
std::string asText(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

} // namespace

TEST(ByteRoutinesTest, PackAndUnpackInTheirByteOrders)
{
    uint8_t out[4];
    write_u32_le(0x12345678, out);
    EXPECT_EQ(asText(out, 4), bytes({0x78, 0x56, 0x34, 0x12}));
    write_u32_be(0x12345678, out);
    EXPECT_EQ(asText(out, 4), bytes({0x12, 0x34, 0x56, 0x78}));
    // The last byte, 0x84, has its top bit set, so a conversion through a signed type would show.
    // Read from the low byte up, the four give 0x84030201; the last two, read high byte first,
    // give 0x0384.
    const uint8_t le[] = {0x01, 0x02, 0x03, 0x84};
    EXPECT_EQ(bytes_to_u32(le), 0x84030201u);
    EXPECT_EQ(bytes_to_u16_be(le + 2), 0x0384);
}

TEST(ByteRoutinesTest, HexDumpBreaksLinesAndNeverPassesItsCapacity)
{
    const uint8_t data[] = {0x00, 0xAB, 0x10, 0xFF, 0x07};
    char text[128];
    // Five bytes at two per line give two full lines and a rest, closed by a line break. The next
    // call has no rest: its second byte already breaks the line and the closing break still
    // follows, hence the empty line at the end.
    EXPECT_STREQ(hex_dump(data, 5, 2, text, sizeof text), "0x00 0xab \n0x10 0xff \n0x07 \n");
    EXPECT_STREQ(hex_dump(data, 2, 2, text, sizeof text), "0x00 0xab \n\n");
    // Each byte takes five characters, so two take 10 and a terminator makes 11, while a third
    // byte would need 16 with it. The dump stops after the last whole byte and leaves out the line
    // breaks. The fill with 'x' makes a forgotten terminator visible.
    char small[13];
    std::memset(small, 'x', sizeof small);
    EXPECT_STREQ(hex_dump(data, 5, 8, small, sizeof small), "0x00 0xab ");
}

TEST(ByteRoutinesTest, SleepGoesThroughTheDeviceSleeper)
{
    // Must exist before the first sleep, since the test reads the durations back from it in call
    // order.
    DeviceIOTest::SimulatedTime time;
    os_sleep_ms(500);
    os_sleep_ms(20);
    EXPECT_EQ(time.sleeps(), (std::vector<long>{500, 20}));
}

TEST(ImageFileTest, TextImagesTakeTheLowByteOfEachNumberAndSkipOtherLines)
{
    struct Case
    {
        const char* what;
        const char* text;
        std::string bytes; // empty with ok false: the load fails
        bool ok;
    };
    // Numbers are hexadecimal with or without the prefix: "20" gives 0x20, not 20. Of 0x1ff only
    // 0xFF stays. The line "not data" is passed over, but a bad piece after a good one, as in
    // "0x01, 0xzz", fails the whole load.
    const Case cases[] = {
        {"an empty piece is dropped", "0x01,0x02,,0xff\n", bytes({0x01, 0x02, 0xFF}), true},
        {"comment and blank lines are skipped", "// image\n\n  0x01, 0x02\nnot data\n0x03\n",
         bytes({0x01, 0x02, 0x03}), true},
        {"upper-case prefix, low byte of a larger number", "0X0A, 0x1ff\n", bytes({0x0A, 0xFF}),
         true},
        {"a piece without prefix", "0x10, 20\n", bytes({0x10, 0x20}), true},
        {"a piece that is no number fails the load", "0x01, 0xzz\n", "", false},
    };
    TestSupport::TempDir dir;
    for (const Case& c : cases)
    {
        const std::string path = dir.write("image.txt", c.text);
        // A start value that no case expects, so a size the reader did not write cannot pass for a
        // right one.
        size_t size = 12345;
        testing::internal::CaptureStderr();
        Image image(read_hex_image_file(path.c_str(), &size));
        const std::string errors = testing::internal::GetCapturedStderr();
        // ASSERT rather than EXPECT: a null image must end the test here, before the lines below
        // read size bytes from it.
        ASSERT_EQ(image != nullptr, c.ok) << c.what;
        if (c.ok)
        {
            EXPECT_EQ(asText(image.get(), size), c.bytes) << c.what;
            EXPECT_EQ(errors, "") << c.what;
        }
        else
        {
            EXPECT_NE(errors.find("Not a valid hexadecimal integer"), std::string::npos) << errors;
        }
    }
    testing::internal::CaptureStderr();
    // The size pointer may be null, at least when the file cannot be read.
    EXPECT_EQ(read_hex_image_file(dir.file("missing.txt").c_str(), nullptr), nullptr);
    EXPECT_NE(testing::internal::GetCapturedStderr(), "");
}

TEST(ImageFileTest, RawFilesComeWholeOrNotAtAll)
{
    TestSupport::TempDir dir;
    // Zero bytes at the start and inside would cut the content short if it were handled as a C
    // string; with 5004 bytes the file is also far longer than the text images.
    const std::string content = bytes({0x00, 0x01, 0xFE, 0x00}) + std::string(5000, '\x5A');
    const std::string path = dir.write("image.bin", content);
    size_t size = 0;
    Image image(read_file_bytes(path.c_str(), &size));
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(asText(image.get(), size), content);

    // An empty file is a success: a non-null buffer with size 0. Null is kept for failures, so
    // callers can tell the two apart.
    Image empty(read_file_bytes(dir.write("empty.bin", "").c_str(), &size));
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(read_file_bytes(dir.file("missing.bin").c_str(), &size), nullptr);
    // A folder exists but has no content to read, and must give null just as an absent file does.
    std::filesystem::create_directory(dir.file("folder"));
    EXPECT_EQ(read_file_bytes(dir.file("folder").c_str(), &size), nullptr);
}

TEST(SerialRoutinesTest, OpenSetsTheLineAndMovesBytesUnderTheTimeouts)
{
    PtyTest::PtyPair pty;
    // Queued before the port is opened, so that the check of waiting() below shows that opening
    // drops old input.
    pty.queue("stale");
    serial_port* port = serial_open(pty.slavePath().c_str(), 2000000, 0, 0);
    ASSERT_NE(port, nullptr);
    EXPECT_EQ(pty.portRate(), 2000000u);
    EXPECT_EQ(pty.waiting(), 0) << "opening purges";

    const uint8_t request[] = {0x55, 0xAA, 0x55, 0xAA};
    EXPECT_EQ(serial_write(port, request, 4), 4);
    EXPECT_EQ(pty.receive(), asText(request, 4));

    // Fetched first and then changed, so that the fields not set below keep the values the port
    // already had.
    serial_timeouts timeouts{};
    ASSERT_EQ(serial_get_timeouts(port, &timeouts), 0);
    EXPECT_EQ(timeouts.read_constant_ms, 1000u);
    // With nothing added per byte, the constant 20 ms is the whole wait, even though 8 bytes are
    // asked for.
    timeouts.read_per_byte_ms = 0;
    timeouts.read_constant_ms = 20;
    // Lets a read return with fewer bytes than asked for once some have come: 2 of 8 below. A read
    // that gets nothing in time returns 0, not -1.
    timeouts.read_end_on_data = 1;
    ASSERT_EQ(serial_set_timeouts(port, &timeouts), 0);
    uint8_t in[8] = {};
    EXPECT_EQ(serial_read(port, in, 8), 0) << "nothing came within 20 ms";
    pty.queue("ab");
    EXPECT_EQ(serial_read(port, in, 8), 2) << "ends on data";
    EXPECT_EQ(asText(in, 2), "ab");

    pty.queue("late");
    EXPECT_EQ(serial_purge_input(port), 0);
    EXPECT_EQ(pty.waiting(), 0);
    EXPECT_EQ(serial_close(port), 0);
}

TEST(SerialRoutinesTest, FailuresReturnMinusOneOrNull)
{
    EXPECT_EQ(serial_open("/dev/no-such-port", 2000000, 0, 0), nullptr);
    uint8_t byte = 0;
    serial_timeouts timeouts{};
    EXPECT_EQ(serial_write(nullptr, &byte, 1), -1);
    EXPECT_EQ(serial_read(nullptr, &byte, 1), -1);
    EXPECT_EQ(serial_purge(nullptr), -1);
    EXPECT_EQ(serial_purge_input(nullptr), -1);
    EXPECT_EQ(serial_get_timeouts(nullptr, &timeouts), -1);
    EXPECT_EQ(serial_set_timeouts(nullptr, &timeouts), -1);
    EXPECT_EQ(serial_close(nullptr), -1);

    PtyTest::PtyPair pty;
    serial_port* port = serial_open(pty.slavePath().c_str(), 115200, 0, 0);
    ASSERT_NE(port, nullptr);
    // With the far end gone a read gives -1, which keeps a lost device apart from a timeout, where
    // it gives 0. The port still has to be closed by its owner.
    pty.hangUp();
    EXPECT_EQ(serial_read(port, &byte, 1), -1) << "a port whose device went away";
    serial_close(port);
}

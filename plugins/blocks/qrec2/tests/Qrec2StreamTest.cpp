// The stream cutter on its own: header search and the buffer's cap.
#include "Weft/Blocks/Qrec2/Qrec2Stream.h"

#include "RadioFake/FakeQrec2.h"

#include <gtest/gtest.h>

using Weft::Blocks::Qrec2::Qrec2Frame;
using Weft::Blocks::Qrec2::Qrec2Stream;

// Each case appends its bytes at once and calls next() a single time; the count left shows what
// was dropped as well as what was taken.
TEST(Qrec2StreamTest, FramesAreTakenFromTheHeaderOn)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        bool taken;
        std::size_t left;
    };
    // The two counter bytes differ, so a swapped order shows; -9 checks the sign and 3 that the
    // status is not cut to one bit.
    const std::string frame = RadioFake::FakeQrec2::frame(0x1234, {1, 2, 3, 4, 5, 6, 7, 8, -9}, 3);
    const Case cases[] = {
        {"one frame is not enough", frame, false, 27},
        {"one byte more is", frame + "x", true, 1},
        {"garbage first", "abc" + frame + "x", true, 1},
        {"no header", std::string(40, 'x'), false, 40},
        {"header found, frame incomplete", std::string(20, 'x') + frame.substr(0, 10), false, 10},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Qrec2Stream stream;
        stream.append(c.bytes);
        Qrec2Frame taken;
        EXPECT_EQ(stream.next(taken), c.taken);
        // In the last case 30 bytes are enough to start the search: the 20 before the header go,
        // and its 10 bytes stay although no frame is returned.
        EXPECT_EQ(stream.buffered(), c.left);
        if (c.taken)
        {
            EXPECT_EQ(taken.counter, 0x1234u);
            EXPECT_EQ(taken.values[8], -9);
            EXPECT_EQ(taken.status, 3);
            EXPECT_FALSE(stream.isSynchronised()) << "the next header is looked for again";
        }
    }
}

// Of 70000 bytes the newest 65536 stay, and a search without a header removes none of them.
TEST(Qrec2StreamTest, TheBufferKeepsTheNewest64KiB)
{
    Qrec2Stream stream;
    Qrec2Frame taken;
    stream.append(std::string(70000, 'x'));
    EXPECT_EQ(stream.buffered(), Qrec2Stream::kMaxBuffered);
    EXPECT_FALSE(stream.next(taken));
    // 28 more bytes push out the 28 oldest. The frame at the very end is still found, and taking
    // it leaves only the "x".
    stream.append(RadioFake::FakeQrec2::frame(7, {}) + "x");
    EXPECT_EQ(stream.buffered(), Qrec2Stream::kMaxBuffered);
    ASSERT_TRUE(stream.next(taken));
    EXPECT_EQ(taken.counter, 7u);
    EXPECT_EQ(stream.buffered(), 1u);
}

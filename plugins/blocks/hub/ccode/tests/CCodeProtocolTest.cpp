// The frames between the engine and its runner: fields come back as
// written, partial frames wait for the rest, and nothing is read past a
// frame's end or allocated for a size the frame cannot hold.
#include "Hub/CCodeProtocol.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

using namespace Hub::CCodeProtocol;

TEST(CCodeProtocolTest, FieldsComeBackAsWritten)
{
    const float values[3] = {1.5f, -2.0f, 3.25f};
    const std::string frame = Writer(Message::Call)
                                  .text("data_event")
                                  .u8(3)
                                  .u32(0xA1B2C3D4u)
                                  .i32(-7)
                                  .bytes("a\0b", 3)
                                  .floats(values, 3)
                                  .frame();
    std::string buffer = frame + frame.substr(0, 6);
    std::string taken;
    ASSERT_TRUE(takeFrame(buffer, taken));
    EXPECT_EQ(frame, taken);
    EXPECT_EQ(6u, buffer.size()) << "the next frame's start stays";
    EXPECT_FALSE(takeFrame(buffer, taken));

    Reader reader(taken);
    EXPECT_EQ(Message::Call, reader.getType());
    EXPECT_EQ("data_event", reader.text());
    EXPECT_EQ(3, reader.u8());
    EXPECT_EQ(0xA1B2C3D4u, reader.u32());
    EXPECT_EQ(-7, reader.i32());
    EXPECT_EQ(std::string("a\0b", 3), reader.bytes());
    EXPECT_EQ((std::vector<float>{1.5f, -2.0f, 3.25f}), reader.floats());
    EXPECT_THROW(reader.u8(), Poco::DataFormatException);
}

TEST(CCodeProtocolTest, BrokenFramesAreRefused)
{
    struct Case
    {
        const char* what;
        std::string bytes;
    };
    const Case refusedByTake[] = {
        {"empty frame", std::string("\0\0\0\0", 4)},
        {"larger than the limit", std::string("\x01\x00\x00\x01\x21", 5)},
    };
    for (const Case& c : refusedByTake)
    {
        std::string buffer = c.bytes;
        std::string frame;
        EXPECT_THROW(takeFrame(buffer, frame), Poco::DataFormatException) << c.what;
    }

    // A field whose count runs past the frame's end.
    const std::string frames[] = {
        Writer(Message::Trace).u32(1000).frame(),      // text of 1000 bytes, none there
        Writer(Message::Done).u32(0x40000000).frame(), // a billion floats
        Writer(Message::Trace).u8(1).frame(),          // half a count
    };
    for (const std::string& frame : frames)
    {
        Reader reader(frame);
        EXPECT_THROW(reader.getType() == Message::Done ? (void)reader.floats()
                                                       : (void)reader.text(),
                     Poco::DataFormatException);
    }
}

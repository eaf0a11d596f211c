#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"

#include "FakeFtd2xx/FakeLibrary.h"
#include "TestSupport.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

using Poco::AutoPtr;
using Poco::DeviceIO::Ftd2xx::Ftd2xxChannel;
using Poco::DeviceIO::Ftd2xx::Ftd2xxConfig;
using Lines = std::vector<std::string>;

namespace
{

const std::string kSerial = "FT1A2B3C";
const std::string kDeviceError = "Unable to communicate with device: " + kSerial;

// The radio controller's settings.
AutoPtr<Ftd2xxConfig> controllerConfig(const std::string& serial = kSerial)
{
    return new Ftd2xxConfig(serial, 2000000, 8, 0, 0, 0, 0, 0, 4096, 200, 2);
}

const Lines kControllerSettings = {"FT_SetBaudRate 2000000",
                                   "FT_SetDataCharacteristics 8 0 0",
                                   "FT_SetTimeouts 200 200",
                                   "FT_SetFlowControl 0 0 0",
                                   "FT_Purge 3",
                                   "FT_SetLatencyTimer 2",
                                   "FT_SetUSBParameters 4096 4096"};

class Ftd2xxChannelTest : public ::testing::Test
{
protected:
    Ftd2xxChannelTest()
    {
        _library.select();
        _library.configure({{kSerial, "Radio controller"}, {"FT99", "Other"}});
    }

    AutoPtr<Ftd2xxChannel> open() { return new Ftd2xxChannel(controllerConfig()); }

    FakeFtd2xx::FakeLibrary _library;
};

} // namespace

TEST_F(Ftd2xxChannelTest, OpeningSendsTheSettingsInOrder)
{
    AutoPtr<Ftd2xxChannel> channel = open();
    Lines expected = {"FT_OpenEx " + kSerial + " 1"};
    expected.insert(expected.end(), kControllerSettings.begin(), kControllerSettings.end());
    EXPECT_EQ(_library.callLog(), expected);
    EXPECT_EQ(channel->status(), 0u);

    // A new time-out reaches the device only with the next applyConfig.
    _library.clearLog();
    channel->setTimeout(-1);
    EXPECT_TRUE(_library.callLog().empty());
    channel->applyConfig();
    Lines unlimited = kControllerSettings;
    unlimited[2] = "FT_SetTimeouts 4294967295 4294967295";
    EXPECT_EQ(_library.callLog(), unlimited);
}

TEST_F(Ftd2xxChannelTest, AFailingSettingStopsTheRestAndNamesTheDevice)
{
    for (std::size_t failing = 0; failing < kControllerSettings.size(); ++failing)
    {
        const std::string entry =
            kControllerSettings[failing].substr(0, kControllerSettings[failing].find(' '));
        SCOPED_TRACE(entry);
        _library.configure({{kSerial, "Radio controller"}});
        _library.fail(entry, 4);
        EXPECT_EQ(TestSupport::failureOf<Poco::IOException>([&] { open(); }), kDeviceError);
        const Lines log = _library.callLog();
        ASSERT_EQ(log.size(), failing + 2);
        EXPECT_EQ(log.back(), kControllerSettings[failing]);
    }
}

TEST_F(Ftd2xxChannelTest, AnUnknownSerialNumberIsTheDeviceError)
{
    EXPECT_EQ(TestSupport::failureOf<Poco::IOException>(
                  [] { new Ftd2xxChannel(controllerConfig("NOPE")); }),
              "Unable to communicate with device: NOPE");
}

TEST_F(Ftd2xxChannelTest, AMissingConfigurationIsANullPointer)
{
    EXPECT_THROW(new Ftd2xxChannel(nullptr), Poco::NullPointerException);
}

TEST_F(Ftd2xxChannelTest, WritesTakeEveryByteOrFail)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        unsigned long limit;
        unsigned long status;
        std::string error; // empty: the write succeeds
    };
    const Case cases[] = {
        {"all ten bytes", "0123456789", 100, 0, ""},
        {"nothing to write", "", 100, 0, "Error writing to " + kSerial},
        {"nothing taken", "0123456789", 0, 0, "Error writing to " + kSerial},
        {"four of ten before the time-out", "0123456789", 4, 0, kDeviceError},
        {"a failing status", "0123456789", 100, 4, kDeviceError},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _library.configure({{kSerial, "Radio controller"}});
        AutoPtr<Ftd2xxChannel> channel = open();
        _library.limitWrite(kSerial, c.limit);
        _library.fail("FT_Write", c.status);
        const int length = static_cast<int>(c.bytes.size());
        if (c.error.empty())
        {
            EXPECT_EQ(channel->write(c.bytes.data(), length), length);
            EXPECT_EQ(_library.written(kSerial), c.bytes);
        }
        else
        {
            EXPECT_EQ(TestSupport::failureOf<Poco::IOException>(
                          [&] { channel->write(c.bytes.data(), length); }),
                      c.error);
        }
        EXPECT_EQ(channel->status(), c.status);
    }
}

TEST_F(Ftd2xxChannelTest, ReadsTakeWhatCameUntilAReadFindsNothing)
{
    AutoPtr<Ftd2xxChannel> channel = open();
    std::string out = "old";
    EXPECT_EQ(channel->readString(out, 16), "");

    _library.queueRead(kSerial, "hello");
    EXPECT_EQ(channel->readString(out, 16), "hello");

    _library.queueRead(kSerial, std::string(20, 'x'));
    char buffer[16];
    EXPECT_EQ(channel->read(buffer, 16), 16);
    EXPECT_EQ(channel->readString(out, 16), std::string(4, 'x'));
    EXPECT_EQ(channel->read(buffer, 0), 0);

    _library.fail("FT_Read", 4);
    EXPECT_EQ(TestSupport::failureOf<Poco::IOException>([&] { channel->read(buffer, 16); }),
              kDeviceError);
    EXPECT_EQ(channel->status(), 4u);
}

TEST_F(Ftd2xxChannelTest, MessageReadsAreNotSupported)
{
    AutoPtr<Ftd2xxChannel> channel = open();
    char* buffer = nullptr;
    std::string out;
    EXPECT_THROW(channel->readAvailable(buffer), Poco::InvalidAccessException);
    EXPECT_THROW(channel->readString(out, 0), Poco::InvalidAccessException);
}

TEST_F(Ftd2xxChannelTest, ClosingReleasesTheDeviceOnce)
{
    AutoPtr<Ftd2xxChannel> channel = open();
    _library.clearLog();
    channel->close();
    EXPECT_FALSE(channel->isOpen());
    EXPECT_EQ(_library.callLog(), Lines{"FT_Close"});

    // A closed channel opens and configures the device again.
    _library.clearLog();
    channel->open();
    EXPECT_TRUE(channel->isOpen());
    EXPECT_EQ(_library.callLog().size(), 1 + kControllerSettings.size());

    // The last reference closes a device still open, even when the library refuses.
    _library.clearLog();
    _library.fail("FT_Close", 4);
    channel = nullptr;
    EXPECT_EQ(_library.callLog(), Lines{"FT_Close"});

    AutoPtr<Ftd2xxChannel> closed = open();
    closed->close();
    _library.clearLog();
    closed = nullptr;
    EXPECT_TRUE(_library.callLog().empty());
}

TEST_F(Ftd2xxChannelTest, ADeviceModelAnswersWhatWasWritten)
{
    struct Echo
    {
        const FakeFtd2xx::FakeLibrary* library;
        static void answer(void* context, const char* bytes, unsigned long count)
        {
            static_cast<Echo*>(context)->library->queueRead(kSerial,
                                                            "re:" + std::string(bytes, count));
        }
    } echo{&_library};
    AutoPtr<Ftd2xxChannel> channel = open();
    _library.setPeer(kSerial, &Echo::answer, &echo);
    EXPECT_EQ(channel->write("ping", 4), 4);
    std::string out;
    EXPECT_EQ(channel->readString(out, 16), "re:ping");
    _library.setPeer(kSerial, nullptr, nullptr);
    channel->write("ping", 4);
    EXPECT_EQ(channel->readString(out, 16), "");
}

#include "Poco/DeviceIO/Serial/SerialConfig.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <chrono>

using Poco::AutoPtr;
using Poco::DeviceIO::Serial::SerialConfig;
using Util::Devices::Parity;
using namespace std::chrono_literals;

namespace
{

struct Arguments
{
    char parity = 'N';
    int flowControl = 0;
    char xonChar = 0x13;
    char xoffChar = 0x19;
    int timeout = 150;
};

AutoPtr<SerialConfig> makeConfig(const Arguments& a = Arguments())
{
    return new SerialConfig("ttyS7", 115200, 8, a.parity, 0, 0, a.flowControl, a.xonChar,
                            a.xoffChar, false, 4, 4096, a.timeout);
}

} // namespace

TEST(SerialConfigTest, BadArgumentsRaiseTheirTexts)
{
    struct Case
    {
        const char* what;
        Arguments arguments;
        const char* kind; // Poco's name of the exception
        const char* message;
    };
    const Case cases[] = {
        {"parity x", Arguments{'x', 0}, "Invalid argument",
         "SerialConfigImpl::setParityCharImpl(x)"},
        {"equal handshake characters", Arguments{'N', 1, 17, 17}, "Invalid access",
         "XON == XOFF - not set."},
        {"flow control 2 before a bad parity", Arguments{'x', 2}, "Invalid argument",
         "Invalid argument supplied. Flow control not set."},
        {"flow control -1", Arguments{'N', -1}, "Invalid argument",
         "Invalid argument supplied. Flow control not set."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        try
        {
            makeConfig(c.arguments);
            ADD_FAILURE() << "made";
        }
        catch (const Poco::Exception& e)
        {
            EXPECT_STREQ(e.name(), c.kind);
            EXPECT_EQ(e.message(), c.message);
        }
    }
}

TEST(SerialConfigTest, ParityCharactersInEitherCase)
{
    const struct
    {
        char character;
        Parity parity;
    } cases[] = {{'N', Parity::None}, {'n', Parity::None}, {'O', Parity::Odd},
                 {'o', Parity::Odd},  {'E', Parity::Even}, {'e', Parity::Even},
                 {'M', Parity::Mark}, {'m', Parity::Mark}, {'S', Parity::Space},
                 {'s', Parity::Space}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.character);
        auto config = makeConfig(Arguments{c.character});
        EXPECT_EQ(config->lineSettings().parity, c.parity);
        EXPECT_EQ(config->lineSettings().parityCheck, c.parity != Parity::None);
    }
}

TEST(SerialConfigTest, FlowControlSetsTheHandshakeOrOnlyItsCharacters)
{
    const auto hardware = makeConfig(Arguments{'N', 0, 0x13, 0x19});
    EXPECT_EQ(hardware->lineSettings().hardwareHandshake, true);
    EXPECT_EQ(hardware->lineSettings().softwareHandshake, false);
    EXPECT_EQ(hardware->lineSettings().xonChar, '\0');
    EXPECT_EQ(hardware->lineSettings().xoffChar, '\0');

    const auto software = makeConfig(Arguments{'N', 1, 0x11, 0x13});
    EXPECT_EQ(software->lineSettings().hardwareHandshake, false);
    EXPECT_EQ(software->lineSettings().softwareHandshake, false);
    EXPECT_EQ(software->lineSettings().xonChar, '\x11');
    EXPECT_EQ(software->lineSettings().xoffChar, '\x13');
}

TEST(SerialConfigTest, TimeOutsAreCheckedStoredAndGivenToThePort)
{
    struct Case
    {
        int value;
        bool accepted;
        std::chrono::milliseconds limit; // zero: reads wait for every byte
    };
    const Case cases[] = {{-2, false, 150ms}, {-1, true, 0ms}, {0, true, 0ms}, {20, true, 20ms}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        auto config = makeConfig();
        if (c.accepted)
            config->setTimeout(c.value);
        else
        {
            try
            {
                config->setTimeout(c.value);
                ADD_FAILURE() << "accepted";
            }
            catch (const Poco::InvalidArgumentException& e)
            {
                EXPECT_EQ(e.message(), "Invalid timeout value");
            }
        }
        EXPECT_EQ(config->timeout(), c.accepted ? c.value : 150);
        EXPECT_EQ(config->readLimits().total, c.limit);
        EXPECT_EQ(config->readLimits().endOnData, c.limit > 0ms);
        EXPECT_EQ(config->writeLimit(), c.limit);
    }
}

TEST(SerialConfigTest, ClearingOrAnUncheckedTimeOutLeavesTheStoredValue)
{
    auto config = makeConfig();
    config->clearTimeout();
    EXPECT_EQ(config->timeout(), 150);
    EXPECT_EQ(config->readLimits().total, 0ms);
    EXPECT_EQ(config->writeLimit(), 0ms);

    config->setTimeoutUnchecked(30);
    EXPECT_EQ(config->timeout(), 150);
    EXPECT_EQ(config->readLimits().total, 30ms);

    // The constructor stores its time-out unchecked.
    const auto withoutTimeout = makeConfig(Arguments{'N', 0, 0x13, 0x19, -7});
    EXPECT_EQ(withoutTimeout->timeout(), -7);
    EXPECT_EQ(withoutTimeout->readLimits().total, 0ms);
}

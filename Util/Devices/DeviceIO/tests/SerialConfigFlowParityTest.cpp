#include "Poco/DeviceIO/Serial/SerialConfig.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <string>

using Poco::AutoPtr;
using Poco::DeviceIO::Serial::SerialConfig;
using Util::Devices::Parity;

namespace
{

const char* const kFlowError = "Invalid argument supplied. Flow control not set.";

struct Expected
{
    const char* message; // nullptr: the configuration is made
    Parity parity;
};

// Flow control is checked first, so its error hides a bad parity character.
Expected expectedFor(int flowControl, char parity)
{
    if (flowControl == 2)
        return {kFlowError, Parity::None};
    switch (parity)
    {
    case 'N':
    case 'n':
        return {nullptr, Parity::None};
    case 'O':
        return {nullptr, Parity::Odd};
    case 'E':
        return {nullptr, Parity::Even};
    case 'M':
        return {nullptr, Parity::Mark};
    case 'S':
        return {nullptr, Parity::Space};
    default:
        return {"SerialConfigImpl::setParityCharImpl(x)", Parity::None};
    }
}

} // namespace

TEST(SerialConfigFlowParityTest, EveryFlowControlWithEveryParityCharacter)
{
    for (int flowControl : {0, 1, 2})
        for (char parity : std::string("NnOEMSx"))
        {
            SCOPED_TRACE("flow " + std::to_string(flowControl) + ", parity " + parity);
            const Expected expected = expectedFor(flowControl, parity);
            try
            {
                AutoPtr<SerialConfig> config(new SerialConfig(
                    "ttyS3", 115200, 8, parity, 0, 0, flowControl, 19, 25, false, 4, 4096, 150));
                EXPECT_EQ(expected.message, nullptr) << "made";
                EXPECT_EQ(config->lineSettings().parity, expected.parity);
                EXPECT_EQ(config->flowControl(), flowControl);
                EXPECT_EQ(config->lineSettings().hardwareHandshake, flowControl == 0);
            }
            catch (const Poco::InvalidArgumentException& e)
            {
                ASSERT_NE(expected.message, nullptr) << e.displayText();
                EXPECT_EQ(e.message(), expected.message);
            }
        }
}

TEST(SerialConfigFlowParityTest, BaudRateMinusOneLeavesTheRateUnset)
{
    AutoPtr<SerialConfig> keep(
        new SerialConfig("ttyS3", -1, 8, 'N', 0, 0, 0, 19, 25, false, 4, 4096, 150));
    EXPECT_FALSE(keep->lineSettings().baudRate.has_value());
    AutoPtr<SerialConfig> fast(
        new SerialConfig("ttyS3", 921600, 8, 'N', 0, 0, 0, 19, 25, false, 4, 4096, 150));
    EXPECT_EQ(fast->lineSettings().baudRate, 921600u);
}

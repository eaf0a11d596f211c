#include "Tidelink/Hardware.h"
#include "Tidelink/Protocol.h"

#include "DeviceIOTest/ScriptChannel.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

using DeviceIOTest::ScriptChannel;
using Tidelink::Hardware;
using Tidelink::Protocol;
using Tidelink::Register;

namespace
{

const std::string kPrefix("\x55\xAA\x55\xAA", 4);

// A device with one register of two byte-wide fields.
class TestDevice : public Hardware
{
public:
    TestDevice(Protocol* protocol, std::uint8_t writeCode, std::uint8_t readCode, int address)
        : Hardware(protocol, writeCode, readCode), _address(address)
    {
        addRegister(address, 2).addField(0, 0, 7).addField(1, 8, 15);
        initRegisters();
    }

    void initRegisters() override
    {
        for (auto& entry : getMemory())
            entry.second.setRaw(0, true);
    }

    Register& reg() { return getRegister(_address); }

private:
    int _address;
};

class HardwareTest : public ::testing::Test
{
protected:
    HardwareTest() { _protocol.setChannel(_channel); }

    Poco::AutoPtr<ScriptChannel> _channel{new ScriptChannel()};
    Protocol _protocol;
};

} // namespace

TEST_F(HardwareTest, NoTriesSendNothingAndNameTheRegisterInHex)
{
    struct Case
    {
        std::uint8_t writeCode;
        std::uint8_t readCode;
        int address;
        const char* digits;
    };
    const Case cases[] = {{2, 3, 0x8B, "8B"}, {4, 5, 10, "A"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.digits);
        TestDevice device(&_protocol, c.writeCode, c.readCode, c.address);
        try
        {
            device.writeRegister(device.reg(), 0, true);
            ADD_FAILURE() << "written";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message(), std::string("Could not write register: ") + c.digits);
        }
        try
        {
            device.readRegister(device.reg(), 0);
            ADD_FAILURE() << "read";
        }
        catch (const Poco::IOException& e)
        {
            EXPECT_EQ(e.message(), std::string("Could not read register: ") + c.digits);
        }
        EXPECT_EQ(_channel->takeWritten(), "");
    }
}

TEST_F(HardwareTest, AWriteThatIsEchoedPutsTheRegisterInSync)
{
    TestDevice device(&_protocol, 4, 5, 2);
    device.reg().getField(0).setValue(0x12, false);
    device.reg().getField(1).setValue(0x0F, false);
    const std::string body("\x04\x02\x0F\x12", 4);
    _channel->queue(kPrefix + body);
    device.writeRegister(device.reg(), 3, true);
    EXPECT_TRUE(device.reg().isInSync());
    EXPECT_EQ(_channel->takeWritten(), kPrefix + body);
}

TEST_F(HardwareTest, AFailedWriteLeavesTheRegisterOutOfSyncAfterEveryTry)
{
    TestDevice device(&_protocol, 4, 5, 2);
    device.reg().getField(0).setValue(0x12, false);
    // Silence: each try is one request that finds no echo.
    EXPECT_THROW(device.writeRegister(device.reg(), 2, true), Poco::IOException);
    EXPECT_FALSE(device.reg().isInSync());
    EXPECT_EQ(device.reg().getField(0).getValue(true), 0u);
    EXPECT_EQ(_channel->takeWritten().size(), 2 * 8u);
}

TEST_F(HardwareTest, AReadSetsValueAndReadBackOfEveryField)
{
    TestDevice device(&_protocol, 2, 3, 0x89);
    device.reg().getField(0).setValue(0x77, false);
    // The first try times out; the second gets the reply.
    _channel->queue(std::string("\x01", 1));
    EXPECT_THROW(device.readRegister(device.reg(), 1), Poco::IOException);
    _channel->queue(kPrefix + std::string("\x03\x89\x0B\xB8", 4));
    device.readRegister(device.reg(), 1);
    EXPECT_EQ(device.reg().getRaw(false), 0x0BB8u);
    EXPECT_EQ(device.reg().getRaw(true), 0x0BB8u);
    EXPECT_TRUE(device.reg().isInSync());
}

TEST_F(HardwareTest, WithoutAChannelEveryTryFails)
{
    _protocol.setChannel(nullptr);
    TestDevice device(&_protocol, 4, 5, 9);
    EXPECT_THROW(device.readRegister(device.reg(), 3), Poco::IOException);
}

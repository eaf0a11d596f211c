// The KX5130 device block and sensor blocks of this plug-in's build against
// the bridge board and the chip fake in its KX5130 variant on a
// pseudo-terminal: the images it loads when it connects, and what the sensor
// blocks show of the chip's events.
#include "Hub/BlockKX5130.h"
#include "Hub/BlockSensor.h"
#include "Hub/KX5130Plugin.h"
#include "HubTest/BridgeBench.h"

#include "BlockTest/BlockHarness.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{

// Little-endian bytes of 32-bit words, then any trailing bytes.
std::string le32(std::initializer_list<std::uint32_t> words, const std::string& tail = "")
{
    std::string bytes;
    for (std::uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes += static_cast<char>(w >> (8 * i));
    return bytes + tail;
}

class Kx5130BlockTest : public ::testing::Test, public HubTest::BridgeBench
{
protected:
    Kx5130BlockTest() : BridgeBench(HubFake::ChipVariant::Kx5130)
    {
        sdkFolder.write("bin/default.flash.m0.bin", std::string(64, '\x5A'));
        sdkFolder.write("bin/default.sram.kpx3.bin", std::string(24, '\x33'));
        sdkFolder.write("bin/default.sram.kpx4.bin", std::string(16, '\x44'));
        // The bridge board's own version: nothing to flash.
        sdkFolder.write("arduino-bridge-1.2.3-4.bin", "image");
        plugBridge();
        _harness = std::make_unique<BlockTest::BlockHarness>(std::make_unique<Hub::KX5130Plugin>());
        _device = &_harness->create("BlockKX5130", "D");
    }
    ~Kx5130BlockTest() override { _harness.reset(); }
    // Whether a command of the id with that first byte went to the firmware
    // after the first commands.
    bool sent(int command, std::uint8_t firstByte, std::size_t after = 0) const
    {
        const auto& commands = chip->firmware().commands();
        for (std::size_t i = after; i < commands.size(); ++i)
            if (commands[i].command == command && !commands[i].payload.empty() &&
                static_cast<std::uint8_t>(commands[i].payload[0]) == firstByte)
                return true;
        return false;
    }

    std::unique_ptr<BlockTest::BlockHarness> _harness;
    BlockTest::TestedBlock* _device = nullptr;
};

} // namespace

TEST_F(Kx5130BlockTest, ConnectingLoadsTheFlashImageAndBothKpxImagesBesideIt)
{
    EXPECT_EQ(_device->get("FirmwareImagePath"),
              "${VLTN_CURRENT_SDK_PATH}/bin/default.flash.m0.bin");
    ASSERT_NO_THROW(_device->set("Connected", "1"));
    EXPECT_EQ(_device->get("HostAdapter"), "SPI_Bridge");
    const std::vector<std::uint8_t> flash(chip->flash().begin(), chip->flash().begin() + 64);
    EXPECT_EQ(flash, std::vector<std::uint8_t>(64, 0x5A));
    EXPECT_TRUE(sent(16, 1)) << "the KPX3 image asked a place";
    EXPECT_TRUE(sent(16, 2)) << "the KPX4 image asked a place";
    _device->set("Connected", "0");

    // Without a FLASH image the chip keeps its own; the KPX images still go.
    chip->flash()[0] = 0x01;
    const std::size_t before = chip->firmware().commands().size();
    _device->set("FirmwareImagePath", "");
    ASSERT_NO_THROW(_device->set("Connected", "1"));
    EXPECT_EQ(chip->flash()[0], 0x01);
    EXPECT_TRUE(sent(16, 1, before));
}

TEST_F(Kx5130BlockTest, SensorBlocksShowTheChipsEvents)
{
    struct Case
    {
        const char* type;
        int chipIndex;
        std::string sample; // the chip's payload
        std::vector<std::pair<const char*, CvxMatrixXd>> outputs;
    };
    using BlockTest::matrix;
    const Case cases[] = {
        {"BlockPhotoplethysmogram",
         32,
         le32({0xFFFFFFF0}, "\xFF"),
         {{"data", matrix(1, 1, {4294967280.0})}, {"status", matrix(1, 1, {255})}}},
        {"BlockActivityClassifierExtented", 40, "\x85", {{"data", matrix(1, 1, {-5})}}},
        {"BlockActivityClassifierStatistics",
         41,
         le32({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
         {{"data", matrix(1, 8, {1, 2, 5, 6, 7, 8, 10, 11})}}},
        {"BlockEnergyExpenditure",
         43,
         le32({100, 0xFFFFFFFE, 0, 0x80000000}),
         {{"data", matrix(1, 4, {100, -2, 0, -2147483648.0})}}},
        {"BlockDistance", 44, le32({0xFFFFFFF9, 250}), {{"data", matrix(1, 2, {-7, 250})}}},
        {"BlockStepCounter", 19, le32({4000000000u}), {{"data", matrix(1, 1, {4000000000.0})}}},
    };
    for (const Case& c : cases)
        chip->firmware().setPing(c.chipIndex, 1); // available
    ASSERT_NO_THROW(_device->set("Connected", "1"));
    auto& device = dynamic_cast<Hub::BlockDevice&>(_device->filter());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        chip->firmware().setSample(c.chipIndex, c.sample);
        BlockTest::TestedBlock& tested = _harness->create(c.type, "S");
        auto& sensor = dynamic_cast<Hub::BlockSensor&>(tested.filter());
        device.getDeviceHandlePin().addTarget(sensor.getDeviceHandlePin());
        tested.set("Period", "10");
        tested.set("Enabled", "1");
        bool shown = false;
        for (int pass = 0; pass < 50 && !shown; ++pass)
        {
            time.advance(5);
            _harness->pass();
            shown = tested.output(c.outputs[0].first).has_value();
        }
        ASSERT_TRUE(shown) << "no event in 250 ms\n"
                           << [&]
        {
            std::string text;
            for (const std::string& line : _harness->logTexts())
                text += line + "\n";
            return text;
        }();
        const double time = tested.output(c.outputs[0].first)->time;
        EXPECT_GT(time, 0.0);
        for (const auto& [pin, value] : c.outputs)
            EXPECT_TRUE(BlockTest::isOutput(tested.output(pin), value, time)) << pin;
        _harness->destroy(tested);
    }
}

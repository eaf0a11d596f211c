// The step, activity, wearable and gesture sensor blocks: the payload each
// reads and the row it shows.
#include "SensorOutputCase.h"

#include <cstring>

namespace
{

class WearableSensorBlocksTest : public HubTest::DeviceFixture
{
};

// Little-endian bytes of 32-bit words, then any trailing bytes.
std::vector<std::uint8_t> wordsThen(std::initializer_list<std::uint32_t> words,
                                    std::initializer_list<std::uint8_t> tail = {})
{
    std::vector<std::uint8_t> bytes;
    for (std::uint32_t w : words)
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(w >> (8 * i)));
    bytes.insert(bytes.end(), tail);
    return bytes;
}

std::uint32_t bits(std::int32_t value)
{
    return static_cast<std::uint32_t>(value);
}

} // namespace

TEST_F(WearableSensorBlocksTest, EachBlockShowsItsPayload)
{
    using BlockTest::matrix;
    const std::uint64_t t = 1500000;
    const std::uint64_t late = (std::uint64_t(1) << 63) + 4096; // shown as unsigned
    const HubTest::SensorOutputCase cases[] = {
        {"BlockSMD", 17, wordsThen({1}), t, {{"data", matrix(1, 1, {1})}}},
        {"BlockStepDetector", 18, wordsThen({bits(-1)}), t, {{"data", matrix(1, 1, {-1})}}},
        {"BlockStepCounter", 19, wordsThen({1234, 0}), t, {{"data", matrix(1, 1, {1234})}}},
        {"BlockStepCounter",
         19,
         wordsThen({0, 0x80000000}),
         late,
         {{"data", matrix(1, 1, {9223372036854775808.0})}}},
        {"BlockTiltDetector", 22, wordsThen({1}), t, {{"data", matrix(1, 1, {1})}}},
        {"BlockActivityClassifier", 26, wordsThen({bits(-3)}), t, {{"data", matrix(1, 1, {-3})}}},
        {"BlockBringToSee", 28, wordsThen({1}), late, {{"data", matrix(1, 1, {1})}}},
        {"BlockPhotoplethysmogram",
         39,
         wordsThen({0xFFFFFFF0}, {0xFF}),
         t,
         {{"data", matrix(1, 1, {4294967280.0})}, {"status", matrix(1, 1, {255})}}},
        {"BlockActivityClassifierExtented",
         42,
         wordsThen({0x85}),
         t,
         {{"data", matrix(1, 1, {-5})}}},
        {"BlockActivityClassifierExtented",
         42,
         wordsThen({0x7F}),
         t,
         {{"data", matrix(1, 1, {127})}}},
        {"BlockActivityClassifierExtented",
         42,
         wordsThen({bits(-5)}),
         t,
         {{"data", matrix(1, 1, {-5})}}},
        {"BlockActivityClassifierExtented", 42, wordsThen({0}), t, {{"data", matrix(1, 1, {0})}}},
        {"BlockActivityClassifierStatistics",
         43,
         wordsThen({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
         t,
         {{"data", matrix(1, 8, {1, 2, 5, 6, 7, 8, 10, 11})}}},
        {"BlockActivityClassifierStatistics",
         43,
         wordsThen({0xFFFFFFFF, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         t,
         {{"data", matrix(1, 8, {4294967295.0, 0, 0, 0, 0, 0, 0, 0})}}},
        {"BlockEnergyExpenditure",
         45,
         wordsThen({100, bits(-2), 0, bits(-2147483647 - 1)}),
         t,
         {{"data", matrix(1, 4, {100, -2, 0, -2147483648.0})}}},
        {"BlockDistance", 46, wordsThen({bits(-7), 250}), t, {{"data", matrix(1, 2, {-7, 250})}}},
        {"BlockShake", 47, wordsThen({1}), t, {{"data", matrix(1, 1, {1})}}},
        {"BlockDoubleTap", 48, wordsThen({2}), t, {{"data", matrix(1, 1, {2})}}},
    };
    BlockTest::TestedBlock& device = harness->create("TestDeviceBlock", "D");
    device.set("Connected", "1");
    HubTest::TestDeviceBlock& block = HubTest::TestDeviceBlock::of(device);
    for (const auto& c : cases)
        HubTest::expectSensorOutputs(*harness, block, c);
}

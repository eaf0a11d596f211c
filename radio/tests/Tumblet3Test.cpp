/*
 * Checks the pod at register level: conversions of raw values, features that depend on the
 * firmware version, and the writes behind the setters. The pod object keeps its own register image
 * beside the registers of the simulated pod, so tests look at both and at the exact requests
 * between them. podRequests() returns what was logged since the last read, so an expected list
 * holds just the latest steps.
 */
#include "PodRig.h"

#include <Poco/Exception.h>
#include <Poco/Util/OptionException.h>
#include <gtest/gtest.h>

#include <algorithm>

using Tidelink::Tumblet3;
using TidelinkTest::body;
using TidelinkTest::Pod3Rig;
using Strings = std::vector<std::string>;

TEST(Tumblet3Test, FrequencyAndSlotUseTheGenerationsTick)
{
    Pod3Rig rig;
    rig.pod->setFrequency(100);
    // 0x1A0B is 6667 ticks of 1.5 microseconds, 10 ms rounded to the nearest tick. That makes
    // 10000.5 microseconds, which reads back as 99.995 Hz.
    EXPECT_EQ(rig.podRequests(), Strings{body(2, Tumblet3::SAMPLE_PERIOD, 0x1A0B)});
    EXPECT_NEAR(rig.pod->getFrequency(), 99.995, 1e-3);

    rig.pod->setTdmaSlot(3);
    rig.pod->setState(1);
    // setState keeps the slot in the low bits: slot 3 turns into 0x303, not 0x300. getFrequency
    // left no request here, so it answers from the image.
    EXPECT_EQ(rig.podRequests(),
              (Strings{body(2, Tumblet3::ID, 3), body(2, Tumblet3::TDMA_DELAY, 901),
                       body(2, Tumblet3::ID, 0x303)}));
}

TEST(Tumblet3Test, TemperatureWrapsLikeThePod)
{
    // Raw 2300 gives 2300 * 2800 / 4096 = 1572.27, and (1864.1 - 1572.27) / 11.71 = 24.92. In the
    // wrapping case below, the product leaves 3104 after the wrap, so the result is about 159.12.
    const std::pair<unsigned, double> cases[] = {{2300, 24.92}, {2400, 19.08}, {0, 159.19}};
    Pod3Rig rig;
    for (const auto& c : cases)
        EXPECT_NEAR(rig.pod->temperatureFromRaw(c.first), c.second, 0.005) << c.first;
    // raw * 2800 passes 2^32 for raws above 1533917.
    EXPECT_NEAR(rig.pod->temperatureFromRaw(1533918),
                (1864.1 - (1533918ull * 2800 - 4294967296ull) / 4096.0) / 11.71, 1e-9);

    rig.model().setReg(Tumblet3::VTEMP, 2300);
    EXPECT_NEAR(rig.pod->readTemperature(), 24.92, 0.005);
}

TEST(Tumblet3Test, BatteryFormulaFollowsTheFirmware)
{
    const struct
    {
        int major;
        int minor;
        double volts;
    } cases[] = {{1, 13, 7.2803}, {15, 0, 7.2803}, {15, 1, 7.2803},
                 {1, 14, 3.1047}, {2, 0, 3.1047},  {15, 2, 3.1047}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
        Pod3Rig rig(2, 0, c.major, c.minor);
        EXPECT_NEAR(rig.pod->batteryVoltageFromRaw(3000), c.volts, 1e-4);
    }

    Pod3Rig rig;
    // The conversion needs the firmware version, so it is not pure arithmetic: with no pod
    // answering at this serial it throws instead of assuming a formula.
    Tumblet3 absent(rig.controller.get(), 0xA00099);
    try
    {
        absent.batteryVoltageFromRaw(3000);
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        EXPECT_EQ(e.message(), "Error while accessing the tmbl");
    }
}

TEST(Tumblet3Test, OptionGateAndSerialNumbers)
{
    const struct
    {
        int major;
        int minor;
        // The gap is exactly 1.11 and 1.12. 2.11 is supported, so the minor number must not be
        // tested without the major.
        bool supported;
    } firmware[] = {{1, 10, true}, {1, 11, false}, {1, 12, false}, {1, 13, true}, {2, 11, true}};
    for (const auto& f : firmware)
    {
        SCOPED_TRACE(std::to_string(f.major) + "." + std::to_string(f.minor));
        Pod3Rig rig(2, 0, f.major, f.minor);
        EXPECT_EQ(rig.pod->supportsAutoPower(), f.supported);
        EXPECT_EQ(rig.pod->supportsLed(), f.supported);
        if (!f.supported)
        {
            // Switching the option off is refused as well, not just switching it on.
            EXPECT_THROW(rig.pod->setLedEnabled(false), Poco::Util::IncompatibleOptionsException);
        }
    }

    // Validity is not one continuous range: 0x01F000 and 0x1ABCDE pass, while 0x02ABCD between
    // them does not.
    const std::pair<unsigned, bool> serials[] = {
        {0xA00000, true},  {0xA0009F, true}, {0xAFFFFF, true},  {0x1ABCDE, true},
        {0x9FFFFF, true},  {0x01F000, true}, {0x02ABCD, false}, {0x0F0000, false},
        {0xB00000, false}, {0x000001, false}};
    Pod3Rig rig;
    for (const auto& s : serials)
        EXPECT_EQ(rig.pod->checkSerialNumber(s.first), s.second) << std::hex << s.first;
}

TEST(Tumblet3Test, ANewPodHoldsThePresetsAndScansFifteenRegisters)
{
    Pod3Rig rig;
    Tumblet3& pod = *rig.pod;
    EXPECT_EQ(pod.fieldOf(pod.accRangeField()).getValue(true), 3u);
    EXPECT_EQ(pod.fieldOf(pod.magRangeField()).getValue(true), 4u);
    EXPECT_EQ(pod.fieldOf(pod.gyroEnableField()).getValue(true), 1u);
    EXPECT_EQ(pod.fieldOf(pod.gyroModeField()).getValue(true), 0u);
    EXPECT_EQ(pod.fieldOf(pod.ledField()).getValue(true), 1u);
    EXPECT_EQ(pod.fieldOf(pod.autoPowerField()).getValue(true), 1u);
    // The flag selects one of two values kept per register; on a new object they agree.
    for (auto& entry : pod.getMemory())
        EXPECT_EQ(entry.second.getRaw(false), entry.second.getRaw(true)) << entry.first;
    EXPECT_THROW(pod.getRegister(0x88), Poco::NotFoundException);

    // 6 differs from the preset 4, so the last check shows that the scan replaced the image's
    // value.
    rig.model().setReg(Tumblet3::MAG_CTRL, 6);
    pod.readAllRegisters();
    Strings expected;
    // 0x88 is not in the register map, so the scan must step over it: 16 numbers, 15 reads.
    for (int number = 0x80; number <= 0x8F; ++number)
        if (number != 0x88)
            expected.push_back(body(3, number, 0));
    EXPECT_EQ(rig.podRequests(), expected);
    EXPECT_EQ(pod.fieldOf(pod.magRangeField()).getValue(true), 6u);
}

TEST(Tumblet3Test, AScanStopsAtTheFirstFailingRegister)
{
    Pod3Rig rig;
    Tumblet3 absent(rig.controller.get(), 0xA00099);
    try
    {
        absent.readAllRegisters();
        FAIL() << "no error";
    }
    catch (const Poco::IOException& e)
    {
        // The number is in hex and is the first one scanned, so no later register was tried.
        EXPECT_EQ(e.message(), "Could not read register: 80");
    }
}

TEST(Tumblet3Test, OptionSettersWriteTheirRegisters)
{
    const struct
    {
        const char* name;
        void (*set)(Tumblet3&);
        int reg;
        int value;
    } cases[] = {
        {"accelerometer", [](Tumblet3& p) { p.setAccRange(1); }, Tumblet3::ACC_CTRL, 1},
        {"magnetometer", [](Tumblet3& p) { p.setMagRange(7); }, Tumblet3::MAG_CTRL, 7},
        {"gyroscope off", [](Tumblet3& p) { p.setGyroEnabled(false); }, Tumblet3::GYR_CTRL, 0},
        {"gyroscope mode", [](Tumblet3& p) { p.setGyroMode(1); }, Tumblet3::GYR_CTRL, 3},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The two gyroscope cases share a register, so a rig carried over would start the second
        // with the enable bit cleared.
        Pod3Rig rig;
        c.set(*rig.pod);
        EXPECT_EQ(rig.podRequests(), Strings{body(2, c.reg, c.value)});
        EXPECT_EQ(rig.model().reg(c.reg), c.value);
    }
}

TEST(Tumblet3Test, RebootRestartsThePodAndTheImage)
{
    Pod3Rig rig;
    rig.pod->setMagRange(2);
    rig.pod->setTdmaSlot(4);
    rig.requests();
    rig.pod->reboot();
    // The reboot bit 0x0800 is sent together with the current slot 4.
    EXPECT_EQ(rig.podRequests(), Strings{body(2, Tumblet3::ID, 0x0804)});
    // The image returns to its presets, 4 and slot 0, and not to the values set above.
    EXPECT_EQ(rig.pod->fieldOf(rig.pod->magRangeField()).getValue(true), 4u);
    EXPECT_EQ(rig.pod->fieldOf(rig.pod->tdmaSlotField()).getValue(false), 0u);
    EXPECT_EQ(rig.model().reg(Tumblet3::MAG_CTRL), 0) << "the pod model powered on again";
}

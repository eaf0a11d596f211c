// The three Hubline plug-in files as the engine loads them: what each says
// about itself and registers, its board's device block, and the C-code
// block compiling user C for the hub's Cortex-M4.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"
#include "HubTest/EnvironmentSnapshot.h"

#include "Util/System/DynamicLibrary.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/FileStream.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <regex>

namespace HublinePluginTest
{

// Builds the expected type list. The device block must stay first, because the test creates
// `types.front()` as the device. Four types plus 22 sensors make 26, and the C-code block makes
// 27.
std::vector<std::string> hublineTypes(const std::string& device, bool withCCode)
{
    std::vector<std::string> types = {device, "BlockAuxiliarySensorDesigner",
                                      "BlockCustomSensorDesigner", "BlockCustomSensor"};
    if (withCCode)
        types.push_back("BlockCCode");
    for (const char* sensor : {"BlockAccelerometer",
                               "BlockAccelerometerRaw",
                               "BlockActivityClassifier",
                               "BlockGameRotationVector",
                               "BlockGeomagRotationVector",
                               "BlockGravity",
                               "BlockGyroscope",
                               "BlockGyroscopeRaw",
                               "BlockGyroscopeUncal",
                               "BlockLinearAcceleration",
                               "BlockMagnetometer",
                               "BlockMagnetometerRaw",
                               "BlockMagnetometerUncal",
                               "BlockOrientation",
                               "BlockPickupGesture",
                               "BlockPressure",
                               "BlockProximity",
                               "BlockRotationVector",
                               "BlockSMD",
                               "BlockStepCounter",
                               "BlockStepDetector",
                               "BlockTiltDetector"})
        types.push_back(sensor);
    return types;
}

// The block types the plug-in file's help document describes, sorted.
std::vector<std::string> describedTypes(const std::string& file)
{
    // The help document is looked up beside the test program, under the same base name as the
    // plug-in file.
    Poco::FileInputStream in(Util::System::getApplicationDirectory() + "/help/" + file + ".xml");
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<std::string> types;
    // Captures the name attribute of each filter element, provided it directly follows the tag
    // name after one space. An element written with another attribute first would be missed.
    const std::regex filter("<filter name=\"([^\"]+)\"");
    // The iterator refers to `text` rather than copying it, so the string has to outlive the loop.
    for (std::sregex_iterator it(text.begin(), text.end(), filter), end; it != end; ++it)
        types.push_back((*it)[1]);
    // Sorted to match the sorted registration list. Duplicates are kept, so a block described
    // twice makes the comparison fail.
    std::sort(types.begin(), types.end());
    return types;
}

TEST(HublinePluginTest, EachFileDescribesItselfAndItsBlocks)
{
    struct Case
    {
        const char* file;
        BlockTest::PluginDescription description;
        // Written out as a number, so that a change to `hublineTypes` which adds or drops a type
        // is noticed even if the plug-in changes with it.
        std::size_t count;
        // The property is expected to read back with the variable still in place, not replaced by
        // the path set below.
        std::string image;
        // True where the device block must have a DeviceSdkName property, false where it must not
        // have one.
        bool sdkChoice;
    };
    const Case cases[] = {
        {"WeftPluginHBX-2.1.0-dev1",
         {"HBX", "2.1.0-dev1", "Mon 06/26/2017", hublineTypes("BlockHBX", true)},
         27,
         "${VLTN_CURRENT_SDK_PATH}/bin/kx3602-linaro-cm4-fpu-nucleo/hubline.elf.bin",
         true},
        {"WeftPluginHBX4048-1.0.0",
         {"HBX4048", "1.0.0", "Tue 04/11/2017", hublineTypes("BlockHBX4048", false)},
         26,
         "${VLTN_CURRENT_SDK_PATH}/bin/kx3648-linaro-cm4-fpu-nucleo/hubline.elf.bin",
         false},
        {"WeftPluginHBX4090-1.1.1",
         {"HBX4090", "1.1.1", "Wed 05/10/2017", hublineTypes("BlockHBX4090", false)},
         26,
         "${VLTN_CURRENT_SDK_PATH}/bin/linaro-cm4-nucleo/hubline.elf.bin",
         false},
    };
    // Declared ahead of the call that sets the variable, so it sees the environment as it was
    // before the test.
    HubTest::EnvironmentSnapshot environment;
    // No SDK exists at this path: loading the plug-ins and creating their device blocks must work
    // without one.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", "/nonexistent/sdk");
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        {
            // The inner scope ends the harness before the entry points of the same file are
            // examined below.
            BlockTest::BlockHarness harness(c.file);
            BlockTest::expectPluginDescription(harness, c.description);
            EXPECT_EQ(c.count, c.description.types.size());
            EXPECT_EQ("linux", harness.getMetaData().getPlatform());
            const auto& types = c.description.types;
            EXPECT_EQ(types.end(),
                      std::find(types.begin(), types.end(), "BlockAmbientTemperature"));
            // The help describes what the file registers, and nothing else.
            std::vector<std::string> sorted = types;
            // A copy is sorted because the original order is still needed to find the device type
            // at the front.
            std::sort(sorted.begin(), sorted.end());
            EXPECT_EQ(sorted, describedTypes(c.file));
            BlockTest::TestedBlock& device = harness.create(types.front(), "hub");
            EXPECT_EQ(c.image, device.get("FirmwareImagePath"));
            std::vector<std::string> names;
            device.filter().properties().enumerate(names);
            // Compares in both directions: the property has to be present for HBX and absent for
            // the two other boards.
            EXPECT_EQ(c.sdkChoice,
                      std::find(names.begin(), names.end(), "DeviceSdkName") != names.end());
        }
        BlockTest::expectEntryPoints(c.file);
    }
}

// The guards stop the compile unless the macros are the Cortex-M4's.
TEST(HublinePluginTest, CCodeIsCompiledForTheCortexM4)
{
    HubTest::EnvironmentSnapshot environment;
    // Unlike the test above, this one really compiles, so the variable must name a usable SDK
    // before the block receives its code.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", HUBLINE_CCODE_TEST_SDK);
    BlockTest::BlockHarness harness("WeftPluginHBX-2.1.0-dev1");
    BlockTest::TestedBlock& block = harness.create("BlockCCode", "c");
    // The smallest program used here, with both functions present. The two sources below share it,
    // so they differ only in their preprocessor guard.
    const std::string program = "static void init() {}\n"
                                "static char data_event(const float* i, float* o, char* v) "
                                "{ return 0; }\n";
    // Setting the property triggers the compile. The #error is reached if ARM_MATH_CM4 is
    // undefined or not 1, or if ARM_MATH_CM0 is defined, so a compile that succeeds proves all
    // three conditions.
    EXPECT_NO_THROW(block.set("ImplCode", "#if !defined(ARM_MATH_CM4) || ARM_MATH_CM4 != 1 || "
                                          "defined(ARM_MATH_CM0)\n#error not the Cortex-M4\n"
                                          "#endif\n" +
                                              program));
    // The counterpart: the guard now fires because ARM_MATH_CM4 is defined. It shows that an
    // #error does surface as an exception, without which the check above would prove nothing.
    EXPECT_THROW(
        block.set("ImplCode", "#ifdef ARM_MATH_CM4\n#error the Cortex-M4\n#endif\n" + program),
        Poco::SyntaxException);
}

} // namespace HublinePluginTest

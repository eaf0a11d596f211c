// The custom sensor designer in a flow with a connected test device and an
// accelerometer block on its first dependency, its code compiled against a
// small SDK and run by the real runner.
#include "Hub/BlockCustomSensorDesigner.h"
#include "Hub/CustomSensorCode.h"
#include "Hub/DesignerLookup.h"
#include "HubTest/CompileErrorPrograms.h"
#include "HubTest/DeviceFixture.h"
#include "HubTest/StandardHeaderPrograms.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/ScopeExit.h"
#include "WeftTest/ExpectFailure.h"

#include <Poco/Environment.h>

#include <cmath>
#include <cstring>

namespace
{

using HubTest::DeviceFixture;
using HubTest::TestDeviceBlock;

// Subscribes to the accelerometer and sends what each of its events says.
std::string echoProgram(const std::string& body,
                        const std::string& subscribe = "accelerometer_subscribe();")
{
    // The body sees the event as t, d and l. init() logs a line so that tests can count how often
    // the code was started; an empty subscribe text gives code that listens to nothing.
    return "static void init() { dbg_trace(\"init\"); }\n"
           "static void subscribe_event() { " +
           subscribe +
           " }\n"
           "static void unsubscribe_event() { default_unsubscribe(); }\n"
           "static void accelerometer_data_event(uint32_t t, void* d, uint16_t l) { " +
           body + " }\n";
}

// Sets up the flow the tests share: device "D" feeds accelerometer "S", whose handle pin feeds the
// designers. An event queued on the device travels that way during a pass, and the C code's answer
// appears on the designer's "data" output.
class CustomSensorDesignerTest : public DeviceFixture
{
protected:
    CustomSensorDesignerTest()
    {
        _device = &TestDeviceBlock::of(harness->create("TestDeviceBlock", "D"));
        _device->getProperty("Connected").deSerialize("1");
        _accelerometer = &makeSensor("S");
        HubTest::link(*_device, *_accelerometer);
        // Set before a designer exists, because a designer compiles its code as soon as it is
        // created.
        Poco::Environment::set("VLTN_CURRENT_SDK_PATH", KX5170_DESIGNER_TEST_SDK);
    }

    // The designer "X", its "sensorHandle#0" fed by the accelerometer.
    BlockTest::TestedBlock& makeDesigner(const std::string& code = "")
    {
        // The name is fixed, so a test that needs a second designer from here destroys the first
        // one. Without code the block keeps its default, the sample.
        BlockTest::TestedBlock& block = harness->create("BlockCustomSensorDesigner", "X");
        if (!code.empty())
            block.set("ImplCode", code);
        linkDependency(block, 0);
        return block;
    }
    void linkDependency(BlockTest::TestedBlock& designer, int index)
    {
        // The accelerometer's pin can have several targets, so one sensor may serve several
        // dependencies of the same designer.
        _accelerometer->getSensorHandlePin().addTarget(
            designer.filter().getInputPin("sensorHandle#" + std::to_string(index)));
    }
    // An accelerometer event of x, y, z at time seconds, through the device.
    void sendAcceleration(float x, float y, float z, double time)
    {
        // The device's timestamps are in microseconds: 2.0 s becomes 2000000. The type 1 is the
        // accelerometer.
        SensorEvent event = HubTest::makeEvent(1, static_cast<std::uint64_t>(time * 1e6));
        const float values[3] = {x, y, z};
        std::memcpy(event.payload, values, sizeof values);
        device().queueEvent(event);
    }
    // Log lines of one priority that contain the text, in the order logged. The log grows through
    // a whole test, so repeated cases have to compare against an earlier count.
    std::vector<std::string> logged(Poco::Message::Priority priority, const std::string& text) const
    {
        std::vector<std::string> lines;
        for (const std::string& line : logAt(priority))
            if (line.find(text) != std::string::npos)
                lines.push_back(line);
        return lines;
    }

    // Both point to blocks made by the harness; the fixture does not delete them.
    TestDeviceBlock* _device = nullptr;
    Hub::BlockSensor* _accelerometer = nullptr;
};

// The cases cover the flag bit above the id, alone and with an id, the skipped id 29, and 64,
// which has no name.
TEST(CustomSensorCodeTest, CNamesOfSensorTypes)
{
    const struct
    {
        std::uint32_t type;
        const char* name;
    } cases[] = {{1, "accelerometer"},
                 {16, "uncal_gyroscope"},
                 {49, "custom0"},
                 {0x80000001u, "accelerometer"},
                 {29, ""},
                 {0x80000000u, ""},
                 {0, ""},
                 {64, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(c.name, Hub::CustomSensorCode::sensorCName(c.type)) << c.type;
    // An id without a C name must not appear in the generated text, not even as an array index.
    EXPECT_EQ(std::string::npos, Hub::CustomSensorCode::getPrelude().find("[29]"));
    // init is undefined too but is no data event, so it must not be among the names.
    EXPECT_EQ((std::set<std::string>{"gravity", "custom0"}),
              Hub::CustomSensorCode::undefinedDataEvents(
                  "tcc: error: undefined symbol 'gravity_data_event'\n"
                  "tcc: error: undefined symbol 'init'\n"
                  "tcc: error: undefined symbol 'custom0_data_event'"));
}

TEST_F(CustomSensorDesignerTest, TheSampleSendsTheLargestAxis)
{
    // No code is given, so this runs the sample as it stands.
    BlockTest::TestedBlock& designer = makeDesigner();
    harness->pass(); // the accelerometer registers; init and subscribe run
    sendAcceleration(1.0f, 0.5f, 0.25f, 2.0);
    harness->pass();
    // 2 s is 65552 ticks of 30.51 us.
    const double time = 65552 * 30.51e-6;
    // The time makes a round trip through whole ticks and comes back as 1.99999152 s, so comparing
    // with 2.0 would miss.
    EXPECT_TRUE(BlockTest::isOutput(designer.output("data"), BlockTest::matrix(1, 1, {1.0}), time));
    auto& block = dynamic_cast<Hub::BlockCustomSensorDesigner&>(designer.filter());
    EXPECT_EQ(49u, block.getSensorId());
    EXPECT_EQ("C", block.getImplCodeProperty().getLanguage());
    EXPECT_TRUE(logAt(Poco::Message::PRIO_WARNING).empty());
    EXPECT_TRUE(logAt(Poco::Message::PRIO_ERROR).empty());
}

TEST_F(CustomSensorDesignerTest, TicksBothWaysAndTheEventForm)
{
    // The code sends its own timestamp and, as data, the one it received, which checks both
    // directions in one event. 32775 ticks of 30.51 us are 0.99996525 s.
    BlockTest::TestedBlock& designer = makeDesigner(echoProgram("notify(32775, &t, sizeof t);"));
    designer.set("Format", "u32");
    designer.set("SensorID", "2");
    auto& block = dynamic_cast<Hub::BlockCustomSensorDesigner&>(designer.filter());
    // The pin is attached before the first pass so that it receives the event itself, beside the
    // matrix on "data".
    Weft::Core::InputPin<Hub::BlockSensorEvent> probe("probe", nullptr);
    block.getOutputPin().addTarget(probe);
    harness->pass();
    sendAcceleration(0, 0, 0, 2.0);
    harness->pass();
    EXPECT_TRUE(
        BlockTest::isOutput(designer.output("data"), BlockTest::matrix(1, 1, {65552}), 0.99996525));
    ASSERT_TRUE(probe.updateData());
    EXPECT_DOUBLE_EQ(0.99996525, probe.getWhen());
    const Hub::BlockSensorEvent& sent = probe.data(true);
    // SensorID 2 counts from 49, so the event carries type 51.
    EXPECT_EQ(51u, sent.sensorType);
    ASSERT_EQ(4u, sent.size);
    std::uint32_t ticks = 0;
    // The payload is the raw 4-byte tick count; copying it avoids reading through a misaligned
    // pointer.
    std::memcpy(&ticks, sent.data, 4);
    EXPECT_EQ(65552u, ticks);
}

TEST_F(CustomSensorDesignerTest, OnlySubscribedAndEnabledCodeGetsEvents)
{
    // Not subscribed to the accelerometer: the code is never called with it.
    BlockTest::TestedBlock& idle = makeDesigner(echoProgram("notify(t, d, l);", ""));
    harness->pass();
    sendAcceleration(1, 2, 3, 1.0);
    harness->pass();
    EXPECT_TRUE(BlockTest::isNoOutput(idle.output("data")));
    // Frees the name "X" for the next designer and takes the idle one off the accelerometer's pin.
    harness->destroy(idle);

    BlockTest::TestedBlock& designer = makeDesigner(echoProgram("notify(t, d, 4);"));
    // Disabled before the first pass, so the event arrives while the code may not run yet.
    designer.set("Enabled", "0");
    harness->pass();
    sendAcceleration(1, 2, 3, 1.0);
    harness->passes(2);
    EXPECT_TRUE(BlockTest::isNoOutput(designer.output("data")));
    // The event waited in the pin's buffer.
    designer.set("Enabled", "1");
    // No new event is sent: the output must come from the one that waited and keep its time, 1.0 s
    // or 32776 whole ticks. The code sends 4 bytes, so only x comes out.
    harness->pass();
    EXPECT_TRUE(BlockTest::isOutput(designer.output("data"), BlockTest::matrix(1, 1, {1.0}),
                                    32776 * 30.51e-6));
    // The idle designer counts as well: its code was started although it subscribed to nothing.
    EXPECT_EQ((std::vector<std::string>{"[X] init", "[X] init"}),
              logged(Poco::Message::PRIO_INFORMATION, "init"))
        << "once per designer";
}

// Each case fails on its first event in its own way: by sending one byte more than an event holds,
// or by subscribing to a sensor whose handler is absent. The second still compiles, and the
// missing handler only shows up when an event arrives.
TEST_F(CustomSensorDesignerTest, AFailedCallStopsTheCodeUntilReset)
{
    const struct
    {
        const char* what;
        std::string code;
        std::string error;
    } cases[] = {
        {"65 bytes", echoProgram("static char big[65]; notify(t, big, sizeof big);"),
         "[X] Runtime exception: Execution has been aborted (Event data size out of range). "
         "Please review your implementation"},
        {"no data event",
         "static void init() { dbg_trace(\"init\"); }\n"
         "static void subscribe_event() { default_subscribe(); }\n"
         "static void unsubscribe_event() {}\n",
         "[X] Runtime exception: Execution has been aborted (accelerometer_data_event() not "
         "implemented). Please review your implementation"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Earlier cases have left lines in the same log, so both counts are taken before this
        // designer exists.
        const std::size_t before = logAt(Poco::Message::PRIO_ERROR).size();
        const std::size_t inits = logged(Poco::Message::PRIO_INFORMATION, "[X] init").size();
        BlockTest::TestedBlock& designer = makeDesigner(c.code);
        harness->pass();
        // Three events but a single error below: after the first failure the code is not called
        // again.
        for (double time : {1.0, 2.0, 3.0})
        {
            sendAcceleration(1, 2, 3, time);
            harness->pass();
            EXPECT_TRUE(BlockTest::isNoOutput(designer.output("data")));
        }
        const std::vector<std::string> errors = logAt(Poco::Message::PRIO_ERROR);
        ASSERT_EQ(before + 1, errors.size());
        EXPECT_EQ(c.error, errors.back());
        // Reset compiles again and runs init again.
        designer.command("Reset");
        harness->pass();
        // One start when the designer was made and one after Reset.
        EXPECT_EQ(inits + 2, logged(Poco::Message::PRIO_INFORMATION, "[X] init").size());
        harness->destroy(designer);
    }
}

// Raises and lowers the count and checks that pins, links and the collected dependencies stay in
// step.
TEST_F(CustomSensorDesignerTest, DependencyPinsFollowTheirCount)
{
    BlockTest::TestedBlock& designer = makeDesigner();
    Weft::Core::Filter& block = designer.filter();
    std::vector<Weft::Core::Filter*> dependencies;
    Hub::collectDesignerDependencies(block, dependencies);
    EXPECT_EQ(std::vector<Weft::Core::Filter*>{_accelerometer}, dependencies);

    designer.set("SensorDependencies", "3");
    EXPECT_TRUE(block.hasInputPin("sensorHandle#1"));
    EXPECT_TRUE(block.hasInputPin("sensorHandle#2"));
    // Pins 1 and 2 exist but have no source yet; collecting fails and names the designer instead
    // of returning a shorter list.
    WeftTest::expectFailure([&] { Hub::collectDesignerDependencies(block, dependencies); },
                            "Illegal state", "Missing dependency for the sensor 'X'");
    linkDependency(designer, 1);
    linkDependency(designer, 2);
    // The vector still holds entries from before; the exact comparison shows that the call
    // replaces them. The same accelerometer is listed three times, once for each pin.
    Hub::collectDesignerDependencies(block, dependencies);
    EXPECT_EQ((std::vector<Weft::Core::Filter*>{_accelerometer, _accelerometer, _accelerometer}),
              dependencies);
    EXPECT_EQ(3u, _accelerometer->getSensorHandlePin().getTargets().size());

    designer.set("SensorDependencies", "1");
    EXPECT_FALSE(block.hasInputPin("sensorHandle#1"));
    EXPECT_FALSE(block.hasInputPin("sensorHandle#2"));
    // Removing a pin must also remove it from its source's targets, or the accelerometer would go
    // on pointing to a pin that is gone.
    EXPECT_EQ(1u, _accelerometer->getSensorHandlePin().getTargets().size());
    // A designer feeding another: no sensor block hangs on its output.
    BlockTest::TestedBlock& next = harness->create("BlockCustomSensorDesigner", "Y");
    dynamic_cast<Hub::BlockDesignerBase&>(block).getOutputPin().addTarget(
        next.filter().getInputPin("sensorHandle#0"));
    Hub::collectDesignerDependencies(next.filter(), dependencies);
    EXPECT_EQ(std::vector<Weft::Core::Filter*>{&block}, dependencies);
    // Filled beforehand to show that the call empties the list when it finds no sensor block.
    std::vector<Hub::BlockSensorBase*> sensors{_accelerometer};
    Hub::collectAttachedSensorBlocks(block, sensors);
    EXPECT_TRUE(sensors.empty());

    WeftTest::expectFailure([&] { designer.set("SensorDependencies", "10"); }, "Out of range",
                            "10 does not fit in [1;9], (step : 1)");
    // The refused count must leave the flow able to run.
    harness->pass();
}

// The compiler sees the generated prelude ahead of the user's code, yet the reported line has to
// be counted in the user's text alone.
TEST_F(CustomSensorDesignerTest, CompileErrorsReachTheSetterAtTheUsersLine)
{
    BlockTest::TestedBlock& designer = makeDesigner();
    for (const HubTest::CompileErrorProgram& program : HubTest::compileErrorPrograms())
    {
        SCOPED_TRACE(program.what);
        int line = 0;
        // Puts the faulty program between the given opening and closing lines and stores in line
        // where the error is expected.
        const std::string code = HubTest::compileErrorText(
            program,
            {"static void init() {}", "static void subscribe_event() { default_subscribe(); }",
             "static void unsubscribe_event() { default_unsubscribe(); }",
             "static void accelerometer_data_event(uint32_t t, void* d, uint16_t l) {",
             "    int x = 0;"},
            {"    notify(t, &x, sizeof x);", "}"}, line);
        try
        {
            designer.set("ImplCode", code);
            // Does not end the test, so the remaining programs are still tried.
            ADD_FAILURE() << "no exception";
        }
        catch (const Poco::SyntaxException& e)
        {
            EXPECT_EQ(line, e.code()) << e.message();
            // rfind() with position 0 tests for a prefix: the message has to begin with the line
            // number, not just contain it.
            EXPECT_EQ(0u, e.message().rfind("line " + std::to_string(line) + ":", 0))
                << e.message();
        }
    }
}

// For each header, a program includes it, runs one statement that sets x, and sends x, so the
// header must compile and its function must work when called.
TEST_F(CustomSensorDesignerTest, TheCLibrarysHeadersCompileAndTheirFunctionsRun)
{
    double time = 1.0;
    for (const HubTest::StandardHeaderProgram& program : HubTest::standardHeaderPrograms())
    {
        SCOPED_TRACE(program.header);
        BlockTest::TestedBlock& designer = makeDesigner();
        // The code sends a 4-byte integer, which the format has to read as one.
        designer.set("Format", "u32");
        try
        {
            // The header comes first, ahead of the helpers and the statement that rely on it.
            designer.set("ImplCode",
                         std::string("#include <") + program.header + ">\n" +
                             HubTest::standardHeaderHelpers() +
                             echoProgram(std::string("int x = 0; ") + program.statement +
                                         " notify(t, &x, sizeof x);"));
        }
        catch (const Poco::Exception& e)
        {
            // Recorded without leaving the loop, so one failing header does not hide the others.
            ADD_FAILURE() << e.displayText();
        }
        harness->pass();
        sendAcceleration(0, 0, 0, time);
        harness->pass();
        // Ticks are whole, so the fraction is cut off: 1.0 s is 32776.1 ticks and comes back as
        // 32776 of them, 0.99999576 s.
        const double ticks = std::floor(time * 1e6 / 30.51);
        EXPECT_TRUE(BlockTest::isOutput(designer.output("data"),
                                        BlockTest::matrix(1, 1, {double(program.value)}),
                                        ticks * 30.51e-6));
        harness->destroy(designer);
        // Each program gets a later event, so an output left over from the previous one would have
        // the wrong time.
        time += 1.0;
    }
    EXPECT_TRUE(logAt(Poco::Message::PRIO_ERROR).empty());
}

// Goes through three states of the variable in turn: an SDK that cannot compile the sample, none
// at all, and one that works.
TEST_F(CustomSensorDesignerTest, TheSdkPathDecidesWhenToCompile)
{
    // Without the virtual-sensor headers the sample does not compile.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", KX5170_CCODE_TEST_SDK);
    // Compiling happens on creation, so the warning is there before any pass. The default code
    // failing is logged, not thrown, and the block still comes into being.
    BlockTest::TestedBlock& designer = makeDesigner();
    // One warning; the compiler's text may take more than one line.
    const auto warnings = logged(Poco::Message::PRIO_WARNING, "Cannot parse");
    ASSERT_EQ(1u, warnings.size()) << ::testing::PrintToString(warnings);
    EXPECT_EQ(0u, warnings[0].rfind("[X] Cannot parse default implementation: ", 0)) << warnings[0];
    EXPECT_EQ(1u, logged(Poco::Message::PRIO_WARNING, "'VSensorId.h' not found").size());
    // With the path unchanged, further passes must not compile the same text again and repeat the
    // warning.
    harness->passes(2);
    EXPECT_EQ(1u, logged(Poco::Message::PRIO_WARNING, "Cannot parse").size())
        << "not compiled again";

    // Without the variable the passes wait, said once.
    {
        // The variable is gone only inside this block; the passes must neither throw nor log the
        // message each time.
        TestSupport::ScopedVariables unset({"VLTN_CURRENT_SDK_PATH"});
        EXPECT_NO_THROW(harness->passes(3));
        EXPECT_EQ(1u,
                  logged(Poco::Message::PRIO_WARNING, "[X] The C code waits for the SDK").size());
    }
    // Set after the inner block has ended, so that leaving it cannot undo the new path.
    Poco::Environment::set("VLTN_CURRENT_SDK_PATH", KX5170_DESIGNER_TEST_SDK);
    harness->passes(3);
    // The changed path is noticed during a pass, and only once over the three.
    EXPECT_EQ(
        (std::vector<std::string>{"[X]  Device SDK path updated. Re-parsing implementation..."}),
        logged(Poco::Message::PRIO_TRACE, "SDK path updated"));
    // The same designer now runs the sample without having been touched: the largest axis is y,
    // 2.0.
    sendAcceleration(0.5f, 2.0f, 1.0f, 1.0);
    harness->pass();
    EXPECT_TRUE(BlockTest::isOutput(designer.output("data"), BlockTest::matrix(1, 1, {2.0}),
                                    32776 * 30.51e-6));
}

// Follows one event through a restricted project: it is held back with the code and comes out once
// the restriction is lifted.
TEST_F(CustomSensorDesignerTest, ReceivedCodeWaitsForTheProjectsTrust)
{
    using Util::System::CodeTrust;
    CodeTrust::restrict("/received");
    // The restriction is process-wide, so it is lifted even if the test ends early; otherwise
    // later tests would not run their code.
    Util::System::ScopeExit trustAgain([] { CodeTrust::trust("/received"); });
    // Not even compiled: a broken text is not refused.
    BlockTest::TestedBlock& designer = makeDesigner("static int broken(\n");
    designer.set("ImplCode", echoProgram("notify(t, d, 4);"));
    harness->pass();
    sendAcceleration(1, 2, 3, 1.0);
    harness->pass();
    EXPECT_TRUE(BlockTest::isNoOutput(designer.output("data")));
    // Two passes have gone by, but the reason is logged once.
    EXPECT_EQ(1u, logged(Poco::Message::PRIO_WARNING, "[X] The C code does not run").size());
    EXPECT_TRUE(logged(Poco::Message::PRIO_INFORMATION, "init").empty());
    CodeTrust::trust("/received");
    // No second event is sent; the one from before was kept and is handled now, with its own time.
    harness->pass();
    EXPECT_TRUE(BlockTest::isOutput(designer.output("data"), BlockTest::matrix(1, 1, {1.0}),
                                    32776 * 30.51e-6));
}

} // namespace

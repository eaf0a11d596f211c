// The device block: one per process, its properties, connecting and
// disconnecting, the firmware image path and texts, and its pass.
#include "HubTest/DeviceFixture.h"

#include "BlockTest/FakeTimeSource.h"
#include "WeftTest/ExpectFailure.h"

#include <cstring>
#include <functional>

namespace
{

using HubTest::DeviceFixture;
using HubTest::TestDeviceBlock;
using WeftTest::expectFailure;

using DeviceBlockTest = DeviceFixture;

// Drives a device block through its text properties and the harness pass, against a scripted
// device whose answers the tests choose and whose received calls they read back. Statuses for
// pings are scripted before Connected is set to 1, because connecting is what sends the pings.
// What the block did is then judged from its properties, its router slots, the log lines and the
// sleeps a fake clock noted. One block may exist at a time, so loops that create a block per case
// destroy it at the end of the body.
TEST_F(DeviceBlockTest, OnlyOneDeviceBlockAtATime)
{
    BlockTest::TestedBlock& first = harness->create("TestDeviceBlock", "first");
    // The refusal comes out of create() itself, so there is no second block to destroy.
    expectFailure([&] { harness->create("TestDeviceBlock", "second"); }, "Exists",
                  "Only one kx5170 block can be used");
    EXPECT_EQ("0", first.get("Connected")); // the first one is unaffected
    // Destroying the block must give up its claim on the process; if the claim stayed, the create
    // below and those of later tests would fail with "Exists".
    harness->destroy(first);
    EXPECT_NO_THROW(harness->create("TestDeviceBlock", "third"));
}

TEST_F(DeviceBlockTest, PropertiesInOrderAndWhatIsSaved)
{
    TestDeviceBlock& block = makeDevice();
    std::vector<std::string> names;
    block.properties().enumerate(names);
    std::vector<std::string> saved;
    // The saved names are filtered out of the enumerated ones, so both lists are compared in
    // enumeration order.
    for (const std::string& name : names)
        if (block.getProperty(name).isSerializable())
            saved.push_back(name);
    EXPECT_EQ((std::vector<std::string>{"DataSource", "Connected", "FirmwareImagePath",
                                        "FirmwareVersion", "FirmwareSuffix", "AvailableSensors",
                                        "ReplayFile", "Replay", "RecordFile", "Record"}),
              names);
    // Connected, Replay, Record and the texts read from the device are absent: a saved project
    // holds settings, not a running connection.
    EXPECT_EQ(
        (std::vector<std::string>{"DataSource", "FirmwareImagePath", "ReplayFile", "RecordFile"}),
        saved);
    EXPECT_EQ(4, block.getTypeCode());
    // getRaw() returns the text with the variable unexpanded, and this form is also what get()
    // returns for the property.
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/bin/default.flash.m0.bin",
              block.getFirmwareImagePathProperty().getRaw());
    EXPECT_EQ("*.flash.m0.bin", block.getFirmwareImagePathProperty().getFilter());
}

// Each digit tells whether one property can be written. For "file", 10100 means that Connected is
// locked because no hardware is used, Record because there is no record file, and Replay because
// there is no replay file. For "connected", 01000 leaves just the way to disconnect.
TEST_F(DeviceBlockTest, WhatIsWritableInEachState)
{
    const struct
    {
        const char* name;
        std::vector<std::pair<const char*, const char*>> sets;
        // DataSource, Connected, FirmwareImagePath, Record, Replay
        const char* writable;
    } cases[] = {
        {"hardware", {}, "11100"},
        {"file", {{"DataSource", "1"}}, "10100"},
        {"file with a replay file", {{"DataSource", "1"}, {"ReplayFile", "r.csv"}}, "10101"},
        {"connected", {{"Connected", "1"}}, "01000"},
        {"record file", {{"RecordFile", "r.csv"}}, "11110"},
        {"recording", {{"RecordFile", "r.csv"}, {"Record", "1"}}, "01110"},
        {"recording, file",
         {{"RecordFile", "r.csv"}, {"DataSource", "1"}, {"Record", "1"}},
         "00110"},
        {"disconnected again", {{"Connected", "1"}, {"Connected", "0"}}, "11100"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        // The order of the pairs counts: RecordFile precedes Record, which is writable only with a
        // record file, and DataSource precedes Record, which locks it.
        for (const auto& [property, value] : c.sets)
            tested.set(property, value);
        std::string writable;
        for (const char* property :
             {"DataSource", "Connected", "FirmwareImagePath", "Record", "Replay"})
            writable += tested.filter().getProperty(property).isWritable() ? '1' : '0';
        EXPECT_EQ(c.writable, writable);
        // The next case creates a block again, which fails while this one exists.
        harness->destroy(tested);
    }
}

TEST_F(DeviceBlockTest, FirmwareImagePathSuffix)
{
    BlockTest::TestedBlock& block = harness->create("TestDeviceBlock", "D");
    expectFailure([&] { block.set("FirmwareImagePath", "/x/a.flash.m0.bin.bak"); },
                  "Bad path syntax",
                  "Firmware image path '/x/a.flash.m0.bin.bak' is invalid: expected suffix "
                  "'.flash.m0.bin'");
    // A refused path leaves the former value in place, here the default.
    EXPECT_EQ("${VLTN_CURRENT_SDK_PATH}/bin/default.flash.m0.bin", block.get("FirmwareImagePath"));
    // Setting a path checks its suffix but not that the file exists; a missing image is reported
    // on connecting.
    EXPECT_NO_THROW(block.set("FirmwareImagePath", "${VLTN_CURRENT_SDK_PATH}/bin/x.flash.m0.bin"));
    // No image chosen: empty, or a folder (the default of an SDK without an
    // image, which saved projects hold); neither keeps the device from connecting.
    for (const char* none : {"", "${VLTN_CURRENT_SDK_PATH}/bin/", "C:\\kit\\bin\\"})
    {
        SCOPED_TRACE(none);
        EXPECT_NO_THROW(block.set("FirmwareImagePath", none));
        EXPECT_EQ(none, block.get("FirmwareImagePath"));
        EXPECT_NO_THROW(block.set("Connected", "1"));
        EXPECT_EQ("1", block.get("Connected"));
        // A connected device locks FirmwareImagePath, so the block is disconnected before the next
        // path is set.
        block.set("Connected", "0");
    }
}

// resolveFirmwareImage() takes the suffix of a companion image, looks in the folder of the chosen
// image first, then in the bin folder of the SDK, and falls back to that folder's path when
// neither has a match.
TEST_F(DeviceBlockTest, CompanionImagesBesideTheImageElseInTheSdk)
{
    Poco::FileOutputStream(sdkPath() + "/bin/sdk.sram.m0.bin") << "sram";
    Poco::TemporaryFile own;
    own.createDirectories();
    Poco::FileOutputStream(own.path() + "/mine.flash.m0.bin") << "flash";
    // The upper-case SRAM must still match the lower-case suffix asked for below.
    Poco::FileOutputStream(own.path() + "/mine.SRAM.kpx4.bin") << "kpx4";
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    tested.set("FirmwareImagePath", own.path() + "/mine.flash.m0.bin");
    EXPECT_EQ(own.path() + "/mine.SRAM.kpx4.bin", block.resolveFirmwareImage(".sram.kpx4.bin"));
    // No file beside mine.flash.m0.bin has this suffix, so the SDK's is taken although its base
    // name is sdk, not mine.
    EXPECT_EQ(sdkPath() + "/bin/sdk.sram.m0.bin", block.resolveFirmwareImage(".sram.m0.bin"));
    tested.set("FirmwareImagePath", "");
    // With no image chosen and no such file in the SDK, the result is the folder with its trailing
    // slash, neither an empty text nor an exception.
    EXPECT_EQ(sdkPath() + "/bin/", block.resolveFirmwareImage(".sram.kpx4.bin"));
    EXPECT_FALSE(block.isDefaultImagePath(block.getFirmwareImagePathProperty()));
    // The file name alone makes an image the default one; the folder may be any, and an empty path
    // does not count.
    tested.set("FirmwareImagePath", "/elsewhere/default.flash.m0.bin");
    EXPECT_TRUE(block.isDefaultImagePath(block.getFirmwareImagePathProperty()));
}

// The image is checked when connecting, and the advice in the message depends on the file name:
// default.flash.m0.bin asks for flashing, another name for building and flashing.
TEST_F(DeviceBlockTest, AMissingImageKeepsTheDeviceDisconnected)
{
    const struct
    {
        const char* path;
        const char* advice;
    } cases[] = {
        {"/nowhere/default.flash.m0.bin", "You need to flash the default firmware image."},
        {"/nowhere/mine.flash.m0.bin", "You need to build and flash your firmware image."},
    };
    // One block serves both cases, so a refused connection must also leave it fit for another
    // attempt.
    BlockTest::TestedBlock& block = harness->create("TestDeviceBlock", "D");
    for (const auto& c : cases)
    {
        block.set("FirmwareImagePath", c.path);
        expectFailure([&] { block.set("Connected", "1"); }, "Path not found",
                      std::string("Firmware image '") + c.path + "' does not exist. " + c.advice);
        EXPECT_EQ("0", block.get("Connected"));
        EXPECT_EQ(nullptr, TestDeviceBlock::of(block).getDeviceClient());
        // No call at all reached the device, so the image check has to stay ahead of the first use
        // of the driver.
        EXPECT_TRUE(device().calls().empty());
    }
}

// Connecting pings the sensor types and marks those that answer. The text of the custom sensor is
// two strings, each led by its length byte: 3 for "f@2", 4 for "Tilt". The literal is split after
// \x03 because a hex escape would take the following f as one more digit.
TEST_F(DeviceBlockTest, ConnectListsTheSensorsThatAnswer)
{
    // A ping status of -1 means that the sensor is not there and is no error; the types below get
    // 0 and so count as present.
    device().setStatus("ping_sensor", -1);
    for (std::uint32_t type : {1u, 2u, 49u})
        device().setStatus("ping_sensor", type, 0);
    // Custom sensor 49: format "f@2", name "Tilt".
    device().setTextConfig(49, "CUSTOM",
                           std::string("\x03"
                                       "f@2"
                                       "\x04"
                                       "Tilt"));
    TestDeviceBlock& block = makeDevice();
    block.getProperty("Connected").deSerialize("1");
    const auto& choices = dynamic_cast<const Weft::Core::EnumKeyProperty<int, std::string, 0>&>(
                              block.getProperty("AvailableSensors"))
                              .getChoices();
    // The choices are ordered by name, not by type: type 49 stands between types 1 and 2. It shows
    // as "Custom 0" followed by the name read from the device.
    EXPECT_EQ((std::vector<std::string>{"Accelerometer", "Custom 0 : Tilt", "Magnetometer"}),
              choices);
    EXPECT_EQ("f@2", block.getCustomSensorFormat(49));
    EXPECT_EQ("Tilt", block.getCustomSensorName(49));
    // Slots are indexed by sensor type; type 3 kept the -1 and stays unavailable.
    EXPECT_TRUE(block.getRouter().slots[49].available);
    EXPECT_FALSE(block.getRouter().slots[3].available);
    const auto logged = logAt(Poco::Message::PRIO_INFORMATION);
    EXPECT_NE(std::find(logged.begin(), logged.end(), "[D] Device connected."), logged.end());
}

// A ping status of -3, unlike -1, breaks off the connection, as does an exception from the host
// adapter. Both must leave the block as if it had never connected.
TEST_F(DeviceBlockTest, AFailedConnectionIsUndone)
{
    const struct
    {
        const char* name;
        std::function<void()> script;
        const char* failure;
    } cases[] = {
        {"ping fails", [this] { device().setStatus("ping_sensor", 5, -3); },
         "Transport error: Device setting command fail"},
        {"host adapter fails", [] { TestDeviceBlock::hostAdapterFailure() = "no adapter"; },
         "I/O error: no adapter"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The reset removes what the previous case scripted, and has to come before script(),
        // whose settings it would otherwise wipe.
        TestDeviceBlock::resetDevice();
        c.script();
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        TestDeviceBlock& block = TestDeviceBlock::of(tested);
        std::string failure;
        try
        {
            tested.set("Connected", "1");
        }
        catch (const Poco::Exception& e)
        {
            // Poco::Exception derives from std::exception and is caught first, since displayText()
            // carries the message while what() gives just the name of the exception.
            failure = e.displayText();
        }
        catch (const std::exception& e)
        {
            failure = e.what();
        }
        EXPECT_EQ(c.failure, failure);
        EXPECT_EQ("0", tested.get("Connected"));
        // The undo runs the normal disconnect, and runs it once.
        EXPECT_EQ(1, block.disconnects);
        // Pings that succeeded before the failure must leave no trace either, so the client is
        // gone and no slot remains available.
        EXPECT_EQ(nullptr, block.getDeviceClient());
        for (const Hub::SensorSlot& slot : block.getRouter().slots)
            EXPECT_FALSE(slot.available);
        harness->destroy(tested);
    }
}

// The version text is the three numbers followed by the suffix as the device sends it, while the
// suffix text drops the leading dash: 2, 10, 255 and "-rc1" give "2.10.255-rc1" and "rc1".
TEST_F(DeviceBlockTest, FirmwareVersionAndSuffix)
{
    const struct
    {
        std::uint8_t major, minor, patch;
        const char* suffix;
        const char* version;
        const char* suffixText;
    } cases[] = {
        {3, 0, 12, "", "3.0.12", ""},
        {2, 10, 255, "-rc1", "2.10.255-rc1", "rc1"},
    };
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    {
        // The caller takes the lock and passes it in; the missing connection is reported as an
        // exception, not as empty texts.
        Hub::BlockDevice::Lock lock(block.getSynchronizer(), nullptr);
        expectFailure([&] { block.updateDeviceInfo(lock); }, "Illegal state",
                      "device is not connected");
    }
    tested.set("Connected", "1");
    for (const auto& c : cases)
    {
        kx51xx_fw_info info{};
        info.major = c.major;
        info.minor = c.minor;
        info.patch = c.patch;
        std::strcpy(info.suffix, c.suffix);
        device().setFirmwareInfo(info);
        Hub::BlockDevice::Lock lock(block.getSynchronizer(), nullptr);
        block.updateDeviceInfo(lock);
        EXPECT_EQ(c.version, tested.get("FirmwareVersion"));
        EXPECT_EQ(c.suffixText, tested.get("FirmwareSuffix"));
        // The block writes the version itself, yet the property stays read-only to others.
        EXPECT_FALSE(block.getFirmwareVersionProperty().isWritable());
    }
    Hub::BlockDevice::Lock lock(block.getSynchronizer(), nullptr);
    // Clearing empties both texts even though the device is still connected here.
    block.clearDeviceInfo(lock);
    EXPECT_EQ("", tested.get("FirmwareVersion"));
    EXPECT_EQ("", tested.get("FirmwareSuffix"));
}

// The length of the sleep shows which branch a pass took: 20 ms without a client, 5 ms when
// connected but idle, none when events came or are still queued. Four passes therefore leave just
// two entries, 20 and 5.
TEST_F(DeviceBlockTest, PassesSleepOnlyWhenThereIsNothingToDo)
{
    BlockTest::FakeTimeSource clock;
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    Hub::BlockSensor& sensor = makeSensor("S");
    HubTest::link(block, sensor);

    harness->pass(); // no client: 20 ms
    tested.set("Connected", "1");
    // Drops the calls made while connecting, so that the first call seen below is the poll of the
    // pass.
    device().clearCalls();
    harness->pass(); // idle: 5 ms; the sensor registers
    EXPECT_EQ("poll()", device().callTexts().front());
    EXPECT_EQ(&block, sensor.getAttachedDevice());
    device().queueEvent(HubTest::makeEvent(1, 10));
    device().queueEvent(HubTest::makeEvent(1, 11));
    harness->pass(); // two events come, the sensor takes one: no sleep
    device().clearCalls();
    harness->pass(); // one still queued: neither poll nor sleep
    EXPECT_TRUE(device().callTexts("poll").empty());
    // Two events came and each of the last two passes took one, so the queue is empty again.
    EXPECT_EQ(0u, block.getRouter().queuedTotal);
    EXPECT_EQ((std::vector<std::int64_t>{20, 5}), clock.sleeps);
}

// A poll error must not escape from the pass: the block logs it once, disconnects itself and goes
// on as an unconnected block.
TEST_F(DeviceBlockTest, AFailedPollDisconnects)
{
    BlockTest::FakeTimeSource clock;
    BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
    TestDeviceBlock& block = TestDeviceBlock::of(tested);
    tested.set("Connected", "1");
    device().setStatus("poll", -3);
    EXPECT_NO_THROW(harness->pass());
    EXPECT_EQ("0", tested.get("Connected"));
    EXPECT_EQ(1, block.disconnects);
    const auto errors = logAt(Poco::Message::PRIO_ERROR);
    ASSERT_EQ(1u, errors.size());
    EXPECT_EQ("[D] Transport error: Error polling device", errors[0]);
    const auto informations = logAt(Poco::Message::PRIO_INFORMATION);
    EXPECT_EQ("[D]  Device disconnected.", informations.back());

    // The poll status is still -3, so a second poll would show up as another call; the pass must
    // take the 20 ms branch without touching the device.
    device().clearCalls();
    clock.sleeps.clear();
    EXPECT_NO_THROW(harness->pass());
    EXPECT_TRUE(device().calls().empty());
    EXPECT_EQ(std::vector<std::int64_t>{20}, clock.sleeps);
    // The disconnect also has to unlock the properties that the connection had locked.
    EXPECT_TRUE(tested.filter().getProperty("DataSource").isWritable());
}

// Eight messages give six lines: levels 0 and 6 leave none, levels 1 to 5 leave one each, and the
// long text leaves the last.
TEST_F(DeviceBlockTest, DriverLogGoesToTheEngineLog)
{
    driver_set_log(6, &Hub::BlockDevice::driverLogHook);
    for (int level = 0; level <= 6; ++level)
        driver_print_message(level, "level %d", level);
    // A text of 600 characters is cut to 511; the "[QDL] " prefix is not counted in that length.
    driver_print_message(1, "%s", std::string(600, 'x').c_str());
    std::vector<std::pair<Poco::Message::Priority, std::string>> lines;
    for (const WeftTest::LogLine& line : harness->logLines())
        lines.emplace_back(line.priority, line.text);
    ASSERT_EQ(6u, lines.size());
    EXPECT_EQ(std::make_pair(Poco::Message::PRIO_ERROR, std::string("[QDL] level 1")), lines[0]);
    EXPECT_EQ(std::make_pair(Poco::Message::PRIO_WARNING, std::string("[QDL] level 2")), lines[1]);
    EXPECT_EQ(std::make_pair(Poco::Message::PRIO_INFORMATION, std::string("[QDL] level 3")),
              lines[2]);
    EXPECT_EQ(std::make_pair(Poco::Message::PRIO_TRACE, std::string("[QDL] level 4")), lines[3]);
    EXPECT_EQ(std::make_pair(Poco::Message::PRIO_DEBUG, std::string("[QDL] level 5")), lines[4]);
    EXPECT_EQ("[QDL] " + std::string(511, 'x'), lines[5].second);
}

// The block reads the variable when it is created and installs the log level from it. "1,000"
// counts as a large number, not as 1, so all five levels pass; "abc" and "-2" leave the driver log
// off.
TEST_F(DeviceBlockTest, LogLevelFromTheEnvironment)
{
    const struct
    {
        const char* value;
        int levelSeen; // the highest level that reaches the log, 0 for none
    } cases[] = {{"3", 3}, {"1,000", 5}, {"abc", 0}, {"-2", 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The driver's log setting outlives a block. Without this reset "abc" would inherit the
        // level that "1,000" had set.
        driver_set_log(DRIVER_LOG_OFF, nullptr);
        Poco::Environment::set("VLTN_KESTREL_LOG_LEVEL", c.value);
        BlockTest::TestedBlock& tested = harness->create("TestDeviceBlock", "D");
        // The harness keeps the lines of earlier cases, so just the growth after the block was
        // created is counted.
        const std::size_t before = harness->logLines().size();
        for (int level = 1; level <= 5; ++level)
            driver_print_message(level, "m");
        EXPECT_EQ(static_cast<std::size_t>(c.levelSeen), harness->logLines().size() - before);
        harness->destroy(tested);
    }
}

} // namespace

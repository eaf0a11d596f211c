// The KX51xx client's start against the chip fake: identity, retries of
// reset, setup and image loads, image files and their paths, the debugger
// hook and the FLASH dump.
#include "Kx51xxClientFixture.h"

#include "Hub/driver_status.h"

#include <vector>

using HubClientTest::failureOf;
using HubClientTest::Kx51xxClientFixture;

namespace
{

class DeviceClientKx51xxTest : public Kx51xxClientFixture
{
public:
    std::string image(const std::string& name, std::size_t size, int seed)
    {
        std::string bytes(size, '\0');
        for (std::size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(seed + i * 13);
        return dir.write(name, bytes);
    }
    // Fails the first transfer that matches, once.
    void failOnce(bool write, int reg)
    {
        auto done = std::make_shared<bool>(false);
        chip->failWhen(
            [=](bool w, int, int r)
            {
                if (*done || w != write || r != reg)
                    return false;
                *done = true;
                return true;
            });
    }
};

class RecordingHookListener : public Hub::DeviceClientListener
{
public:
    void onDebuggerHook(Hub::DeviceClient& client) override { seen.push_back(&client); }
    std::vector<Hub::DeviceClient*> seen;
};

} // namespace

TEST_F(DeviceClientKx51xxTest, StartChecksIdentityAndRetriesResetSetupAndLoads)
{
    struct Case
    {
        const char* what;
        std::function<void(DeviceClientKx51xxTest&)> script;
        const char* flashName;
        const char* error;
        int whoamiReads; // the client's and the driver setup's
        int loads;       // FLASH, SRAM, KPX4 each count
        int resets;
    };
    const Case cases[] = {
        {"a refused identity", [](auto& t) { t.chip->setWhoAmI(0x90); }, "fw.bin",
         "Hardware error: Device Identification fail - KX51xx chip ID not recognized", 1, 0, 0},
        {"the next identity", [](auto& t) { t.chip->setWhoAmI(0x91); }, "fw.bin", "", 2, 3, -1},
        {"reset failing once", [](auto& t) { t.failOnce(true, 6); }, "fw.bin", "", 3, 3, -1},
        {"setup failing twice", [](auto& t) { t.chip->firmware().setSilent(14, true); }, "fw.bin",
         "Timeout, action did not complete in time: Starting KX51xx device fail", 4, 4, -1},
        {"a load failing once", [](auto& t) { t.failOnce(true, 116); }, "fw.bin", "", 2, 4, -1},
        {"a missing image", [](auto&) {}, "missing.bin", "Invalid file path: File does not exist",
         1, 0, -1},
        {"an empty image", [](auto&) {}, "empty.bin",
         "Invalid file format: Cannot read image file from disk", 1, 0, -1},
    };
    image("fw.bin", 3000, 1);
    image("ext.bin", 700, 2);
    dir.write("kpx4.h", "0x01, 0x02, 0x03\n");
    dir.write("empty.bin", "");
    for (const Case& c : cases)
    {
        fresh();
        makeClient(dir.file(c.flashName), dir.file("ext.bin"), dir.file("kpx4.h"));
        c.script(*this);
        const int resets = chip->softResets();
        log.clear();
        EXPECT_EQ(failureOf([&] { client->start(); }), c.error) << c.what << "\n" << log.text();
        EXPECT_EQ(countLines("Reading WHOAMI..."), c.whoamiReads) << c.what;
        EXPECT_EQ(countLines("Attempting to load"), c.loads) << c.what;
        if (c.resets >= 0)
        {
            EXPECT_EQ(chip->softResets() - resets, c.resets) << c.what;
        }
    }
}

TEST_F(DeviceClientKx51xxTest, AStartWithAnUnchangedFlashImageOnlyCompares)
{
    const std::string flash = image("fw.bin", 3000, 1);
    makeClient(flash, "", "");
    ASSERT_NO_THROW(client->start()) << log.text();
    EXPECT_EQ(chip->massErases(), 1);
    client->stop();
    log.clear();
    ASSERT_NO_THROW(client->start()) << log.text();
    EXPECT_EQ(chip->massErases(), 1);
    EXPECT_EQ(countLines("Provided image identical to device's FLASH memory"), 1);
}

TEST_F(DeviceClientKx51xxTest, ImageFilesAreTextOnlyForTheListedExtensions)
{
    struct Case
    {
        const char* name;
        const char* loaded;
    };
    // The text holds three numbers in seventeen bytes.
    const Case cases[] = {
        {"x.bin", "Attempting to load 17 bytes into FLASH"},
        {"x.C", "Attempting to load 17 bytes into FLASH"},
        {"x", "Attempting to load 17 bytes into FLASH"},
        {"x.h", "Attempting to load 3 bytes into FLASH"},
        {"x.c", "Attempting to load 3 bytes into FLASH"},
        {"x.txt", "Attempting to load 3 bytes into FLASH"},
    };
    for (const Case& c : cases)
    {
        makeClient(dir.write(c.name, "0x01, 0x02, 0x03\n"), "", "");
        log.clear();
        EXPECT_NO_THROW(client->start()) << c.name << "\n" << log.text();
        EXPECT_EQ(countLines(c.loaded), 1) << c.name << "\n" << log.text();
    }
}

TEST_F(DeviceClientKx51xxTest, ImagePathKindsNameTheirImages)
{
    const std::string kpx = dir.write("k.h", "0x01, 0x02, 0x03, 0x04\n");
    struct Case
    {
        int kind;
        const char* loaded;
    };
    const Case cases[] = {
        {Hub::kImagePathKpx3, "Attempting to load 4 bytes into KPX3"},
        {Hub::kImagePathKpx4, "Attempting to load 4 bytes into KPX4"},
        {Hub::kImagePathFlash, "Attempting to load 4 bytes into FLASH"},
    };
    for (const Case& c : cases)
    {
        makeClient("", "", "");
        ASSERT_NO_THROW(client->setFirmwareImagePath(c.kind, kpx));
        log.clear();
        EXPECT_NO_THROW(client->start()) << c.kind << "\n" << log.text();
        EXPECT_EQ(countLines("Attempting to load"), 1) << c.kind;
        EXPECT_EQ(countLines(c.loaded), 1) << c.kind << "\n" << log.text();
    }
    EXPECT_EQ(failureOf([&] { client->setFirmwareImagePath(5, kpx); }),
              "Unknown image type: Device instance fail");
}

TEST_F(DeviceClientKx51xxTest, TheBootCallsTheListenersDebuggerHook)
{
    RecordingHookListener listener;
    client->setListener(&listener);
    ASSERT_NO_THROW(client->start()) << log.text();
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0], client.get());
    client->setListener(nullptr);
    ASSERT_NO_THROW(client->start());
    EXPECT_EQ(listener.seen.size(), 1u);
}

TEST_F(DeviceClientKx51xxTest, DumpFlashReadsTheWholeFlash)
{
    for (std::size_t i = 0; i < chip->flash().size(); ++i)
        chip->flash()[i] = static_cast<std::uint8_t>(i * 7 + (i >> 8));
    std::vector<std::uint8_t> dump(Hub::DeviceClientKx51xx::kBufferSize);
    ASSERT_NO_THROW(client->dumpFlash(dump.data())) << log.text();
    EXPECT_TRUE(std::equal(dump.begin(), dump.end(), chip->flash().begin()));
    EXPECT_EQ(countLines("Dump Flash..."), 1);
}

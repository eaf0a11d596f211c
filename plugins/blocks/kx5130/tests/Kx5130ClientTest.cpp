// The KX5130 device client against the chip fake in its KX5130 variant:
// the start sequence with its six image kinds and no retries, the image
// files, the chip ids it refuses and the raw "CUSTOM" settings.
#include "Hub/DeviceClientKx513x.h"
#include "HubFake/DriverLog.h"
#include "HubFake/FakeHostAdapter.h"
#include "HubFake/FakeKx5170.h"
#include "TestSupport.h"

#include "DeviceIOTest/SimulatedTime.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace
{

constexpr int kPpgSensor = 39; // chip index 32

class Kx5130ClientTest : public ::testing::Test
{
protected:
    Kx5130ClientTest() { makeClient("", "", ""); }

    void makeClient(const std::string& flash, const std::string& kpx3, const std::string& kpx4)
    {
        _client.reset();
        _adapter.reset();
        _chip = std::make_shared<HubFake::FakeKx5170>(HubFake::FakeKx5170::Bus::Spi, _time.now(),
                                                      HubFake::ChipVariant::Kx5130);
        _adapter = std::make_unique<HubFake::FakeHostAdapterClient>(_chip);
        _adapter->open();
        _client = std::make_unique<Hub::DeviceClientKx513x>(*_adapter, flash, kpx3, kpx4, true);
    }
    // The message of the std::runtime_error that call throws, "" when none.
    static std::string failureOf(const std::function<void()>& call)
    {
        try
        {
            call();
        }
        catch (const std::runtime_error& e)
        {
            return e.what();
        }
        return "";
    }
    // The lines holding the text, in order.
    std::vector<std::string> linesWith(const std::string& text) const
    {
        std::vector<std::string> found;
        for (const std::string& line : _log.lines())
            if (line.find(text) != std::string::npos)
                found.push_back(line);
        return found;
    }
    std::size_t transfers() { return _adapter->fake().transfers().size(); }

    DeviceIOTest::SimulatedTime _time;
    HubFake::DriverLog _log{5};
    TestSupport::TempDir _dir;
    std::shared_ptr<HubFake::FakeKx5170> _chip;
    std::unique_ptr<HubFake::FakeHostAdapterClient> _adapter;
    std::unique_ptr<Hub::DeviceClientKx513x> _client;
};

} // namespace

TEST_F(Kx5130ClientTest, StartLoadsTheSixKindsAroundTheSetupInOrder)
{
    makeClient(_dir.write("fw.flash.m0.bin", std::string(300, '\x11')),
               _dir.write("fw.sram.kpx3.bin", std::string(40, '\x33')),
               _dir.write("fw.sram.kpx4.bin", std::string(50, '\x44')));
    _client->setFirmwareImagePath(Hub::kImagePathZspImem,
                                  _dir.write("imem.bin", std::string(60, '\x55')));
    _client->setFirmwareImagePath(Hub::kImagePathZspDmem,
                                  _dir.write("dmem.bin", std::string(70, '\x66')));
    ASSERT_EQ(failureOf([&] { _client->start(); }), "") << _log.text();
    std::vector<std::string> steps;
    for (const std::string& line : _log.lines())
        if (line.rfind("Attempting to load", 0) == 0 || line == "Booting up Kx51xx..." ||
            line.rfind("WHOAMI value", 0) == 0)
            steps.push_back(line);
    EXPECT_EQ(steps, (std::vector<std::string>{
                         "WHOAMI value: 0x91",
                         "Attempting to load 300 bytes into FLASH...",
                         "Attempting to load 60 bytes into ZSP IMEM...",
                         "Attempting to load 70 bytes into ZSP DMEM...",
                         "Booting up Kx51xx...",
                         "WHOAMI value: 0x91",
                         "Attempting to load 40 bytes into KPX3...",
                         "Attempting to load 50 bytes into KPX4...",
                     }));
}

TEST_F(Kx5130ClientTest, TheFirstFailureEndsTheStart)
{
    struct Case
    {
        const char* what;
        std::function<void(HubFake::FakeKx5170&)> script;
        std::string error;
        std::size_t whoamiReads; // the client's and the driver setup's
    };
    const std::string refused = "Hardware error: Device Identification fail - KX51xx chip ID "
                                "not recognized";
    const Case cases[] = {
        {"chip id 0x90, which the driver takes", [](auto& c) { c.setWhoAmI(0x90); }, refused, 1},
        {"chip id 0", [](auto& c) { c.setWhoAmI(0x00); }, refused, 1},
        {"chip id 0xFF", [](auto& c) { c.setWhoAmI(0xFF); }, refused, 1},
        {"another chip id", [](auto& c) { c.setWhoAmI(0x92); }, "", 2},
        {"a setup that fails", [](auto& c) { c.firmware().setSilent(14, true); },
         "Timeout, action did not complete in time: Starting KX51xx device fail", 2},
        {"a load that fails once",
         [](auto& c)
         {
             auto done = std::make_shared<bool>(false);
             c.failWhen([done](bool write, int, int reg)
                        { return write && reg == 116 && !std::exchange(*done, true); });
         },
         "Transport error: Device loading fail", 1},
    };
    const std::string flash = _dir.write("fw.flash.m0.bin", std::string(300, '\x11'));
    for (const Case& c : cases)
    {
        makeClient(flash, "", "");
        c.script(*_chip);
        _log.clear();
        EXPECT_EQ(failureOf([&] { _client->start(); }), c.error) << c.what << "\n" << _log.text();
        EXPECT_EQ(linesWith("Reading WHOAMI...").size(), c.whoamiReads) << c.what;
        if (c.error == refused)
        {
            EXPECT_EQ(linesWith("Aborting setup.").size(), 1u) << c.what << "\n" << _log.text();
            EXPECT_TRUE(linesWith("Attempting to load").empty()) << c.what;
        }
        if (c.error.find("loading") != std::string::npos)
        {
            EXPECT_EQ(linesWith("Attempting to load").size(), 1u) << "no second try";
        }
    }
}

TEST_F(Kx5130ClientTest, ImageFilesByTheirExactExtension)
{
    struct Case
    {
        const char* what;
        std::string path;
        std::string error;
        const char* loaded; // "" when nothing reaches the driver
    };
    // Three numbers in seventeen bytes of text.
    const std::string text = "0x01, 0x02, 0x03\n";
    const std::string large = _dir.write("large.flash.m0.bin", std::string((1 << 20) + 1, '\0'));
    const Case cases[] = {
        {".inc is text", _dir.write("fw.inc", text), "", "Attempting to load 3 bytes into FLASH"},
        {".INC is raw", _dir.write("fw.INC", text), "", "Attempting to load 17 bytes into FLASH"},
        {".bin is raw", _dir.write("fw.bin", text), "", "Attempting to load 17 bytes into FLASH"},
        // Read, but larger than the chip's FLASH.
        {"1 MiB", _dir.write("top.bin", std::string(1 << 20, '\0')),
         "Wrong size error: Device loading fail", "Attempting to load 1048576 bytes into FLASH"},
        {"above 1 MiB", large, "Invalid file format: Image file too large: " + large, ""},
        {"missing", _dir.file("missing.bin"), "Invalid file path: File does not exist", ""},
        {"a folder", _dir.file(""), "Invalid file path: File does not exist", ""},
        {"empty", _dir.write("empty.bin", ""),
         "Invalid file format: Cannot read image file from disk", ""},
    };
    for (const Case& c : cases)
    {
        makeClient(c.path, "", "");
        _log.clear();
        EXPECT_EQ(failureOf([&] { _client->start(); }), c.error) << c.what << "\n" << _log.text();
        EXPECT_EQ(linesWith(*c.loaded ? c.loaded : "Attempting to load").size(),
                  *c.loaded ? 1u : 0u)
            << c.what << "\n"
            << _log.text();
    }
}

TEST_F(Kx5130ClientTest, EmptyPathsLoadNothingAndImageTypesHaveTheirSlots)
{
    ASSERT_EQ(failureOf([&] { _client->start(); }), "") << _log.text();
    EXPECT_TRUE(linesWith("Attempting to load").empty()) << "no path, no driver call";

    const std::string image = _dir.write("k.h", "0x01, 0x02, 0x03, 0x04\n");
    struct Case
    {
        int type;
        const char* loaded;
    };
    const Case cases[] = {
        {0, "Attempting to load 4 bytes into KPX3..."},
        {1, "Attempting to load 4 bytes into KPX4..."},
        {2, "Attempting to load 4 bytes into FLASH..."},
        {4, "Attempting to load 4 bytes into ZSP IMEM..."},
        {5, "Attempting to load 4 bytes into ZSP DMEM..."},
    };
    for (const Case& c : cases)
    {
        makeClient("", "", "");
        ASSERT_EQ(failureOf([&] { _client->setFirmwareImagePath(c.type, image); }), "");
        _log.clear();
        EXPECT_EQ(failureOf([&] { _client->start(); }), "") << c.type << "\n" << _log.text();
        EXPECT_EQ(linesWith("Attempting to load"), std::vector<std::string>{c.loaded}) << c.type;
    }
    for (int type : {3, 6, -1})
    {
        makeClient("", "", "");
        EXPECT_EQ(failureOf([&] { _client->setFirmwareImagePath(type, image); }),
                  "Unknown image type: Device instance fail")
            << type;
        _log.clear();
        ASSERT_EQ(failureOf([&] { _client->start(); }), "");
        EXPECT_TRUE(linesWith("Attempting to load").empty()) << type << ": nothing stored";
    }
}

TEST_F(Kx5130ClientTest, CustomSettingsGoToTheChipRaw)
{
    ASSERT_EQ(failureOf([&] { _client->start(); }), "") << _log.text();
    struct Case
    {
        const char* what;
        std::string setting;
        std::string value;
        std::string error;
        bool result;
        bool reachesChip;
    };
    const Case cases[] = {
        {"three bytes", "CUSTOM", "\x01\xAB\x7F", "", true, true},
        {"60 bytes, as many as a command carries", "CUSTOM", std::string(60, 'x'), "", true, true},
        {"63 bytes go to the driver, which cannot send them", "CUSTOM", std::string(63, 'y'),
         "Wrong size error: Fail to set sensor configuration", false, false},
        {"64 bytes go to the text settings, which do not know CUSTOM", "CUSTOM",
         std::string(64, 'z'), "", false, false},
        {"another setting", "custom", "\x01", "", false, false},
    };
    for (const Case& c : cases)
    {
        _log.clear();
        const std::size_t sent = _chip->firmware().commands().size();
        bool result = false;
        EXPECT_EQ(
            failureOf([&] { result = _client->setSensorSetting(kPpgSensor, c.setting, c.value); }),
            c.error)
            << c.what;
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(_chip->firmware().commands().size(), sent + (c.reachesChip ? 1 : 0)) << c.what;
        const bool toDriver = c.setting == "CUSTOM" && c.value.size() <= 63;
        EXPECT_EQ(linesWith("Updating KX51xx sensor SENSOR_RAW_PPG configuration (CUSTOM=").size(),
                  toDriver ? 1u : 0u)
            << c.what;
    }
    // The log shows the bytes; the answer gives back only what the chip holds.
    _log.clear();
    ASSERT_TRUE(_client->setSensorSetting(kPpgSensor, "CUSTOM", "\x01\xAB\x7F"));
    EXPECT_EQ(linesWith("CUSTOM="),
              std::vector<std::string>{"Updating KX51xx sensor SENSOR_RAW_PPG configuration "
                                       "(CUSTOM=01 ab 7f  [3])"});
    std::string value = "old";
    ASSERT_TRUE(_client->getSensorConfig(kPpgSensor, "CUSTOM", value));
    EXPECT_EQ(value, "\x01\xAB\x7F");

    _adapter->fake().clearTransfers();
    value = "kept";
    for (const char* setting : {"fsr", "custom", ""})
        EXPECT_FALSE(_client->getSensorConfig(kPpgSensor, setting, value)) << setting;
    EXPECT_EQ(value, "kept");
    EXPECT_EQ(transfers(), 0u) << "the chip is not asked";
}

// The USB adapters while their vendor libraries cannot be had. A program of
// its own: a library once loaded stays for the rest of the process.
#include "Hub/AardvarkI2cAdapter.h"
#include "Hub/CheetahAdapter.h"
#include "Hub/Ft4222Driver.h"
#include "Hub/Ft4222SpiAdapter.h"
#include "Hub/HostAdapterClient.h"
#include "HubFake/DriverLog.h"

#include "FakeFtd2xx/FakeLibrary.h"
#include "FakeUsb/StandIn.h"

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <stdlib.h>

namespace
{

// Replaces a value set earlier, which the cases rely on when they set one variable twice. Nothing
// restores it, so a test has to set each variable it depends on.
void setVariable(const char* name, const std::string& value)
{
    ::setenv(name, value.c_str(), 1);
}

} // namespace

TEST(UsbLibrariesMissingTest, AardvarkAndCheetahFindNoDeviceUntilAUsableLibraryIsThere)
{
    HubFake::DriverLog log;
    struct Case
    {
        const char* variable;
        std::string value;
        std::function<void()> open;
        std::vector<std::string> lines;
    };
    // The second value loses its leading slash through substr(1), which leaves a relative path to
    // a library that does exist. It must be refused for its form, with a line of its own before
    // the usual one.
    const Case cases[] = {
        {"QB_AARDVARK_LIBRARY",
         "/nonexistent/aardvark.so",
         [] { Hub::AardvarkI2cAdapter().open(); },
         {"Aardvark device cannot be found (error = -1 '')"}},
        // A relative path would be looked up from the working folder.
        {"QB_AARDVARK_LIBRARY",
         FakeUsb::aardvarkPath().substr(1),
         [] { Hub::AardvarkI2cAdapter().open(); },
         {"not a library name or absolute path",
          "Aardvark device cannot be found (error = -1 '')"}},
        {"QB_CHEETAH_LIBRARY",
         "/nonexistent/cheetah.so",
         [] { Hub::CheetahAdapter().open(); },
         {"Cheetah device cannot be found (error = -1 '')"}},
    };
    for (const Case& c : cases)
    {
        setVariable(c.variable, c.value);
        // Two cases expect the same "cannot be found" line; without clearing, the first one's log
        // would satisfy the second.
        log.clear();
        EXPECT_THROW(c.open(), Hub::HostAdapter::NotFoundExcept) << c.value;
        for (const std::string& line : c.lines)
            EXPECT_TRUE(log.contains(line)) << line << "\n" << log.text();
    }

    // Too old a library is not used; once it is new enough it is.
    FakeUsb::StandIn aardvark(FakeUsb::aardvarkPath());
    aardvark.select("QB_AARDVARK_LIBRARY");
    // A device is present, so the failure below can only come from the version.
    aardvark.setDevices({{1, 0}});
    // The high byte is the major and the low byte the minor version: 0x0509 is 5.9, just under the
    // 5.10 needed, and 0x050B is 5.11. Error -2 stands for a library that is too old, -1 above for
    // one that could not be loaded.
    aardvark.setValue("version", 0x0509);
    log.clear();
    EXPECT_THROW(Hub::AardvarkI2cAdapter().open(), Hub::HostAdapter::NotFoundExcept);
    EXPECT_TRUE(log.contains("Aardvark device cannot be found (error = -2 '')")) << log.text();
    EXPECT_TRUE(log.contains("aardvark.so: API version 5.9, 5.10 needed"));
    aardvark.setValue("version", 0x050B);
    EXPECT_NO_THROW(Hub::AardvarkI2cAdapter().open()) << log.text();
    aardvark.reset();
}

TEST(UsbLibrariesMissingTest, Ft4222WithoutItsLibrariesEndsTheSearch)
{
    HubFake::DriverLog log;
    setVariable("QB_AARDVARK_LIBRARY", "/nonexistent/aardvark.so");
    setVariable("QB_CHEETAH_LIBRARY", "/nonexistent/cheetah.so");
    // Leaves the port search without a device tree, so no bridge board on the machine can end the
    // search early.
    setVariable("QB_SYSFS_ROOT", "/nonexistent");

    // No FTDI library: not found.
    setVariable("QB_FTD2XX_LIBRARY", "/nonexistent/libftd2xx.so");
    EXPECT_THROW(Hub::Ft4222SpiAdapter().open(), Hub::HostAdapter::NotFoundExcept);
    EXPECT_TRUE(log.contains("FT4222: Cannot load Ftd2xx module (library not available)"));
    // Without the FTDI library the FT4222 counts as not found, and the search ends normally with
    // null.
    EXPECT_EQ(Hub::findHostAdapterClient(), nullptr);

    // The FTDI library lists interface A, the FT4222 library is missing.
    const FakeFtd2xx::FakeLibrary ftdi;
    ftdi.select();
    ftdi.configure({{"", "FT4222 A", 2, 10, 0x0403601c, 0x11}});
    setVariable("QB_FT4222_LIBRARY", "/nonexistent/libft4222.so");
    // Held by pointer so that the test can destroy it at a chosen moment and look at the calls
    // that follow.
    auto client = std::make_unique<Hub::HostAdapterClientFt4222Spi>();
    try
    {
        client->open();
        // Records a failure if open() returns. It does not throw, so the handler below cannot
        // mistake it for the expected exception.
        ADD_FAILURE() << "opened without its library";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unknown exception");
    }
    // 17 is the 0x11 of the listed interface. It was opened before the FT4222 library was needed,
    // so the failed open leaves it to be released.
    EXPECT_EQ(ftdi.callLog().back(), "FT_OpenEx 17 4");
    EXPECT_NO_THROW(client.reset());
    EXPECT_EQ(ftdi.callLog().back(), "FT_Close") << "interface A released";
    // The uninitialise step cannot work without the library, but it must neither throw from the
    // destructor nor keep FT_Close from being called.
    EXPECT_TRUE(log.contains("FT4222: Cannot uninitialise 'FT4222 A' interface")) << log.text();

    try
    {
        // Unlike the absent FTDI library, this one ends the search with an exception: the device
        // was seen, so null would be the wrong answer.
        Hub::findHostAdapterClient();
        ADD_FAILURE() << "the search went on";
    }
    catch (const std::runtime_error& e)
    {
        EXPECT_STREQ(e.what(), "Unknown exception");
    }
    EXPECT_EQ(ftdi.callLog().back(), "FT_Close");

    // Once there, two first uses at once share one FT4222 driver.
    const FakeUsb::StandIn ft4222(FakeUsb::ft4222Path());
    ft4222.select("QB_FT4222_LIBRARY");
    // Holds both threads at the same point until set_value, so that their first calls of
    // instance() come as close together as possible.
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    const auto firstUse = [start]
    {
        start.wait();
        return Hub::Ft4222Driver::instance();
    };
    // With std::launch::async each call gets its own thread; a deferred one would run only inside
    // get(), one after the other.
    auto first = std::async(std::launch::async, firstUse);
    auto second = std::async(std::launch::async, firstUse);
    go.set_value();
    Hub::Ft4222Driver* driver = first.get();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(second.get(), driver);
    // The earlier failure is not remembered: in the same process a new client opens once the
    // library can be loaded.
    client = std::make_unique<Hub::HostAdapterClientFt4222Spi>();
    EXPECT_NO_THROW(client->open());
}

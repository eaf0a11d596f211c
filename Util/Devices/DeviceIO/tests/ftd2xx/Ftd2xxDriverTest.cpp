// The driver's life in one process, in order: a created driver stays for the
// rest of the program.
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxChannel.h"
#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDeviceList.h"

#include "FakeFtd2xx/FakeLibrary.h"
#include "TestSupport.h"

#include <Poco/AutoPtr.h>
#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <stdlib.h>

using Poco::DeviceIO::Ftd2xx::Ftd2xxChannel;
using Poco::DeviceIO::Ftd2xx::Ftd2xxConfig;
using Poco::DeviceIO::Ftd2xx::Ftd2xxDeviceList;
using Poco::DeviceIO::Ftd2xx::Ftd2xxDriver;

namespace
{

void useLibrary(const std::string& path)
{
    ::setenv("QB_FTD2XX_LIBRARY", path.c_str(), 1);
}

void openChannel()
{
    Poco::AutoPtr<Ftd2xxConfig> config =
        new Ftd2xxConfig("FT1A2B3C", 2000000, 8, 0, 0, 0, 0, 0, 4096, 200, 2);
    Poco::AutoPtr<Ftd2xxChannel> channel = new Ftd2xxChannel(config);
}

} // namespace

TEST(Ftd2xxDriverTest, CreationIsRetriedUntilTheLibraryLoadsAndHappensOnce)
{
    TestSupport::TempDir dir;
    const std::string later = dir.file("libftd2xx.so");

    // Absent: every use fails and names the library.
    useLibrary(later);
    const auto listing = [] { Ftd2xxDeviceList list; };
    EXPECT_NE(TestSupport::failureOf<Poco::LibraryLoadException>(listing).find("ftd2xx"),
              std::string::npos);
    EXPECT_NE(TestSupport::failureOf<Poco::LibraryLoadException>(openChannel).find("ftd2xx"),
              std::string::npos);

    // A relative path would be looked up from the working folder.
    useLibrary("lib/libftd2xx.so");
    EXPECT_NE(TestSupport::failureOf<Poco::LibraryLoadException>(listing).find("ftd2xx"),
              std::string::npos);

    // Incomplete: an entry point that nothing calls is still required.
    useLibrary(FakeFtd2xx::libraryWithoutDriverVersionPath());
    EXPECT_EQ(TestSupport::failureOf<Poco::NotFoundException>(listing), "FT_GetDriverVersion");

    // Made loadable: two first uses at once share one driver.
    std::filesystem::copy_file(FakeFtd2xx::libraryPath(), later);
    useLibrary(later);
    std::promise<void> go;
    std::shared_future<void> start = go.get_future().share();
    auto first = std::async(std::launch::async,
                            [start]
                            {
                                start.wait();
                                return Ftd2xxDriver::instance();
                            });
    auto second = std::async(std::launch::async,
                             [start]
                             {
                                 start.wait();
                                 return Ftd2xxDriver::instance();
                             });
    go.set_value();
    Ftd2xxDriver* driver = first.get();
    ASSERT_NE(driver, nullptr);
    EXPECT_EQ(second.get(), driver);
    EXPECT_EQ(Ftd2xxDriver::instance(), driver);

    // The driver talks to the library it loaded.
    const FakeFtd2xx::FakeLibrary library(later);
    library.configure({{"FT1A2B3C", "Radio controller"}});
    const Ftd2xxDeviceList list;
    ASSERT_EQ(list.count(), 1u);
    EXPECT_EQ(list.at(0).serialNumber, "FT1A2B3C");
    EXPECT_NO_THROW(openChannel());
}

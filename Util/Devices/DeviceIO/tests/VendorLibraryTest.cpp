// Where a vendor library is loaded from: never relative to the working
// folder, beside the program (or plug-in) before the system's search.
#include "Poco/DeviceIO/VendorLibrary.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <fstream>
#include <stdlib.h>
#include <unistd.h>

TEST(VendorLibraryTest, ABareNameIsTakenBesideTheModuleThenFromTheSystem)
{
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    const std::string folder = Poco::Path(self).parent().toString();
    const std::string beside = "qb-vendor-probe-" + std::to_string(::getpid()) + ".so";
    std::ofstream(folder + beside) << "not loaded";
    struct Remove
    {
        std::string path;
        ~Remove()
        {
            Poco::File(path).remove();
            ::unsetenv("QB_VENDOR_PROBE");
        }
    } remove{folder + beside};

    struct Case
    {
        const char* value; // null: unset
        std::string path;  // empty: refused
    };
    const Case cases[] = {
        {nullptr, "libvendor.so"},
        {"other.so", "other.so"},
        {beside.c_str(), folder + beside},
        {"/opt/vendor/libvendor.so", "/opt/vendor/libvendor.so"},
        {"lib/libvendor.so", ""},
        {"./libvendor.so", ""},
        {"", ""},
    };
    for (const Case& c : cases)
    {
        if (c.value)
            ::setenv("QB_VENDOR_PROBE", c.value, 1);
        else
            ::unsetenv("QB_VENDOR_PROBE");
        const std::string shown = c.value ? c.value : "(unset)";
        if (c.path.empty())
        {
            EXPECT_THROW(
                Poco::DeviceIO::vendorLibraryPath("QB_VENDOR_PROBE", "libvendor.so", "vendor"),
                Poco::LibraryLoadException)
                << shown;
        }
        else
        {
            EXPECT_EQ(
                Poco::DeviceIO::vendorLibraryPath("QB_VENDOR_PROBE", "libvendor.so", "vendor"),
                c.path)
                << shown;
        }
    }
}

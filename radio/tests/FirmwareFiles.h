// Firmware image files for the radio library's tests.
#pragma once

#include "Tidelink/FirmwareImage.h"

#include "TestSupport.h"

#include <Poco/Path.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace TidelinkTest
{

// One Intel HEX data record.
inline std::string record(int address, const std::vector<int>& data)
{
    int sum = static_cast<int>(data.size()) + (address >> 8) + (address & 0xFF);
    char text[16];
    std::snprintf(text, sizeof text, ":%02X%04X00", static_cast<unsigned>(data.size()), address);
    std::string line = text;
    for (int byte : data)
    {
        std::snprintf(text, sizeof text, "%02X", byte);
        line += text;
        sum += byte;
    }
    std::snprintf(text, sizeof text, "%02X\n", (-sum) & 0xFF);
    return line + text;
}

const char* const kEnd = ":00000001FF\n";

// An image file with a companion made with the key in use.
inline std::string writeImage(const TestSupport::TempDir& dir, const std::string& text)
{
    const std::string path = dir.write("image.hex", text);
    std::string digest;
    Tidelink::FirmwareImage::digest(path, Tidelink::FirmwareImage::imageKey(), digest);
    dir.write("image.hex.md5", digest + "\n");
    return path;
}

// The test's working folder for the scope.
class WorkingFolder
{
public:
    explicit WorkingFolder(const std::string& path) : _previous(Poco::Path::current())
    {
        EXPECT_EQ(::chdir(path.c_str()), 0);
    }
    ~WorkingFolder() { EXPECT_EQ(::chdir(_previous.c_str()), 0); }

private:
    std::string _previous;
};

} // namespace TidelinkTest

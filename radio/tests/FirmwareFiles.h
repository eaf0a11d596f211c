// Firmware image files for the radio library's tests.
#pragma once

#include "Tidelink/FirmwareImage.h"

#include "TestSupport.h"

#include <string>

namespace TidelinkTest
{

// An image file with a companion made with the key in use.
inline std::string writeImage(const TestSupport::TempDir& dir, const std::string& text)
{
    const std::string path = dir.write("image.hex", text);
    std::string digest;
    Tidelink::FirmwareImage::digest(path, Tidelink::FirmwareImage::imageKey(), digest);
    dir.write("image.hex.md5", digest + "\n");
    return path;
}

} // namespace TidelinkTest

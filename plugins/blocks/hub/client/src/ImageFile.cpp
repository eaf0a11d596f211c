#include "Hub/ImageFile.h"

#include "Hub/DeviceClient.h"
#include "Hub/serial_routines.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>

#include <cstdlib>
#include <memory>

namespace Hub
{

namespace
{

struct FreeBytes
{
    void operator()(std::uint8_t* bytes) const { std::free(bytes); }
};

// The file's size, or 0 when it cannot be told (the read then fails).
std::uint64_t sizeOf(const Poco::File& file)
{
    try
    {
        return file.getSize();
    }
    catch (const Poco::Exception&)
    {
        return 0;
    }
}

bool isTextImageFile(const std::string& path)
{
    const std::string name = Poco::Path(path).getFileName();
    const std::string::size_type dot = name.rfind('.');
    if (dot == std::string::npos)
        return false;
    const std::string extension = name.substr(dot);
    for (const char* text : {".txt", ".inc", ".cpp", ".c", ".h"})
        if (extension == text)
            return true;
    return false;
}

} // namespace

std::vector<std::uint8_t> readImageFile(const std::string& path)
{
    if (path.empty())
        checkDriverStatus(DRIVER_ERROR_FILE_PATH, "Image path is empty");
    const Poco::File file(path);
    // A folder is no image file either.
    if (!file.exists() || !file.isFile())
        checkDriverStatus(DRIVER_ERROR_FILE_PATH, "File does not exist");
    if (sizeOf(file) > kLargestImageFile)
        checkDriverStatus(DRIVER_ERROR_FILE_FORMAT, "Image file too large: " + path);
    std::size_t size = 0;
    const std::unique_ptr<std::uint8_t, FreeBytes> bytes(
        isTextImageFile(path) ? read_hex_image_file(path.c_str(), &size)
                              : read_file_bytes(path.c_str(), &size));
    if (!bytes || size == 0)
        checkDriverStatus(DRIVER_ERROR_FILE_FORMAT, "Cannot read image file from disk");
    return std::vector<std::uint8_t>(bytes.get(), bytes.get() + size);
}

} // namespace Hub

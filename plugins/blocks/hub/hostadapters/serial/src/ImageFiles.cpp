// The two readers of firmware image files: raw bytes and the text image.
#include "Hub/serial_routines.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/String.h>
#include <Poco/StringTokenizer.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

namespace
{

// The chip's images are at most a few hundred KiB; a file far beyond that
// is not an image and is refused before anything is allocated.
constexpr std::uint64_t kLargestImage = 16u << 20;

uint8_t* copyOut(const std::vector<uint8_t>& bytes, size_t* size)
{
    // malloc(0) may give null: one byte more keeps an empty image a success.
    auto* copy = static_cast<uint8_t*>(std::malloc(bytes.size() + 1));
    if (copy == nullptr)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(copy, bytes.data(), bytes.size());
    if (size != nullptr)
        *size = bytes.size();
    return copy;
}

} // namespace

extern "C" uint8_t* read_file_bytes(const char* path, size_t* size)
{
    if (path == nullptr)
        return nullptr;
    try
    {
        std::ifstream file(path, std::ios::binary | std::ios::ate);
        if (!file)
            return nullptr;
        const std::streamoff length = file.tellg();
        if (length < 0 || static_cast<std::uint64_t>(length) > kLargestImage)
            return nullptr;
        std::vector<uint8_t> bytes(static_cast<size_t>(length));
        file.seekg(0);
        if (!file.read(reinterpret_cast<char*>(bytes.data()), length))
            return nullptr;
        return copyOut(bytes, size);
    }
    catch (...)
    {
        return nullptr;
    }
}

extern "C" uint8_t* read_hex_image_file(const char* path, size_t* size)
{
    try
    {
        if (path == nullptr)
            throw Poco::InvalidArgumentException("no image file named");
        std::ifstream file(path);
        if (!file)
            throw Poco::OpenFileException(path);
        std::vector<uint8_t> bytes;
        std::string line;
        while (std::getline(file, line))
        {
            Poco::trimInPlace(line);
            if (Poco::icompare(line.substr(0, 2), "0x") != 0)
                continue;
            const int options =
                Poco::StringTokenizer::TOK_TRIM | Poco::StringTokenizer::TOK_IGNORE_EMPTY;
            for (const std::string& piece : Poco::StringTokenizer(line, ",", options))
            {
                if (bytes.size() >= kLargestImage)
                    throw Poco::DataFormatException("image larger than 16 MiB", path);
                // parseHex takes an optional "0x" prefix.
                bytes.push_back(static_cast<uint8_t>(Poco::NumberParser::parseHex(piece)));
            }
        }
        if (file.bad())
            throw Poco::ReadFileException(path);
        return copyOut(bytes, size);
    }
    catch (const Poco::Exception& e)
    {
        std::cerr << e.displayText() << std::endl;
    }
    catch (const std::exception& e)
    {
        std::cerr << e.what() << std::endl;
    }
    catch (...)
    {
        std::cerr << "Unhandled exception" << std::endl;
    }
    return nullptr;
}

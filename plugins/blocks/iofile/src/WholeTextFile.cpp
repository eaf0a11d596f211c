#include "Weft/Blocks/IoFile/WholeTextFile.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>

#include <new>
#include <sstream>
#include <stdexcept>

namespace Weft
{
namespace Blocks
{

std::string readWholeTextFile(const std::string& path)
{
    // Throws "File not found" for a missing one.
    if (!Poco::File(path).isFile())
        throw Poco::OpenFileException(path + " is not a regular file");
    try
    {
        Poco::FileInputStream file(path, std::ios::in | std::ios::binary);
        std::string content;
        Poco::StreamCopier::copyToString(file, content);
        return content;
    }
    catch (const std::bad_alloc&)
    {
        throw Poco::OpenFileException(path + " is too large to hold");
    }
    catch (const std::length_error&)
    {
        throw Poco::OpenFileException(path + " is too large to hold");
    }
}

} // namespace Blocks
} // namespace Weft

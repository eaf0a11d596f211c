// The path of a file a block is about to write, from its file-name property.
#pragma once

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <string>

namespace Weft
{
namespace Blocks
{

// Made absolute against the current directory; Poco::IOException
// "File not found : <path>" when it names a folder rather than a file.
inline std::string fileToWrite(const std::string& value)
{
    Poco::Path path(value);
    path.makeAbsolute();
    if (path.getFileName().empty())
        throw Poco::IOException("File not found : " + path.toString());
    return path.toString();
}

} // namespace Blocks
} // namespace Weft

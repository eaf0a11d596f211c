// Whole text files read and written the build's way: a file that cannot be
// opened raises Poco's file exception, whose message is the path.
#pragma once

#include <Poco/Exception.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>

#include <string>

namespace Bench
{
namespace TextFiles
{

inline std::string read(const std::string& path)
{
    Poco::FileInputStream in(path);
    std::string text;
    Poco::StreamCopier::copyToString(in, text);
    return text;
}

inline void write(const std::string& path, const std::string& text)
{
    Poco::FileOutputStream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out.good())
        throw Poco::WriteFileException(path);
}

} // namespace TextFiles
} // namespace Bench

// The path of a file a block is about to write, from its file-name property,
// and the end of a recording written there.
#pragma once

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"

#include "SensorFile/SensorFileWriter.h"

#include <Poco/Exception.h>
#include <Poco/Path.h>

#include <string>

namespace Weft
{
namespace Blocks
{

// An empty path, saved with the flow, offered as a file to write (any name),
// with variables expanded when it is read.
inline void setUpFileToWrite(const Core::FileNameProperty& property)
{
    property.set(std::string());
    property.setIsSerializable(true);
    property.setIsOutput(true);
    property.setFilter("*");
    property.setExpandVariables(true);
}

// Made absolute against the current directory; Poco::IOException
// "File not found : <path>" when it names a folder rather than a file.
inline std::string absoluteFilePath(const std::string& value)
{
    Poco::Path path(value);
    path.makeAbsolute();
    if (path.getFileName().empty())
        throw Poco::IOException("File not found : " + path.toString());
    return path.toString();
}

inline std::string fileToWrite(const std::string& value)
{
    return absoluteFilePath(value);
}

// Closes an open recording. A failure to write its last values is logged
// for the block, unless a write failure was logged already.
inline void closeRecording(SensorFile::SensorFileWriter& writer, const Core::Filter& block,
                           bool failureLogged)
{
    if (!writer.isOpen())
        return;
    try
    {
        writer.close();
    }
    catch (const Poco::Exception& e)
    {
        if (!failureLogged)
            logBlockError(block, e.displayText());
    }
}

} // namespace Blocks
} // namespace Weft

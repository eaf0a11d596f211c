// Reads a gzip or zlib compressed text file back while "read" is on, one
// line per pass; from the start again with "loop".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/LineReader.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/FileStream.h>
#include <Poco/InflatingStream.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringFromArchive : public Core::Filter
{
public:
    explicit FilterStringFromArchive(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringFromArchive)
    void processData() override;

    // The longest line sent; a longer one is logged and skipped.
    void setLineLimit(std::size_t limit) { _lines.setLimit(limit); }

private:
    void onFileName(const std::string& name);
    // Opens the archive (its Poco::FileException when it cannot) or closes it.
    void onRead(const bool& read);
    void startInflating();
    // The next line; logs a line too long, and stops on corrupt data.
    LineReader::Result readLine(std::string& line);
    // A corrupt archive ends the reading until the next opening.
    void stopOnError();

    Core::ValueProperty<bool> _read;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _loop;
    Core::OutputPin<std::string> _message;

    std::unique_ptr<Poco::FileInputStream> _file;
    // None while not reading.
    std::unique_ptr<Poco::InflatingInputStream> _inflater;
    std::string _path;
    LineReader _lines;
};

} // namespace Blocks
} // namespace Weft

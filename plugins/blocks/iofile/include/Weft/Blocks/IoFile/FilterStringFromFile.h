// Streams a file out as strings while "loaded" is on: one line, or one block
// of "blockSize" bytes, per pass; from the start again with "loop".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Blocks/IoFile/LineReader.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/FileStream.h>

#include <memory>
#include <string>

namespace Weft
{
namespace Blocks
{

class FilterStringFromFile : public Core::Filter
{
public:
    explicit FilterStringFromFile(const std::string& name);

    WEFT_BLOCK_TYPE(FilterStringFromFile)
    void processData() override;

    // The longest line sent; a longer one is logged and skipped.
    void setLineLimit(std::size_t limit) { _lines.setLimit(limit); }

private:
    // Opens the file (its Poco::FileException when it cannot) or closes it.
    void onLoaded(const bool& loaded);
    enum class Read
    {
        Value,
        End,    // the end of the file was met
        Nothing // an error, or a line too long
    };
    Read readNext(std::string& value);

    Core::OutputPin<std::string> _message;
    Core::ValueProperty<bool> _autoLoad;
    Core::ValueProperty<bool> _loaded;
    Core::FileNameProperty _fileName;
    Core::RangeProperty<int> _blockSize;
    Core::ValueProperty<bool> _loop;
    FileStateSwitch _states;

    // None while no file is loaded.
    std::unique_ptr<Poco::FileInputStream> _file;
    LineReader _lines;
};

} // namespace Blocks
} // namespace Weft

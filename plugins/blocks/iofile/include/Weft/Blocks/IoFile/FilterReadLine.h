// Sends a text file line by line, one line per pass, from the top again with
// "loop". At the end of the file without "loop" the stream closes while
// "open" stays on; setting "open" on again starts over.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Blocks/IoFile/LineReader.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/FileStream.h>

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterReadLine : public Core::Filter
{
public:
    explicit FilterReadLine(const std::string& name);
    ~FilterReadLine() override;

    WEFT_BLOCK_TYPE(FilterReadLine)
    void processData() override;

    // The longest line sent; a longer one is logged and skipped.
    void setLineLimit(std::size_t limit) { _lines.setLimit(limit); }

private:
    // Opens the file from its start (the file layer's exception when it
    // cannot) or closes it.
    void onOpenChange(const bool& open);
    void closeStream();
    // The next line; logs a line too long.
    LineReader::Result readLine(std::string& line);

    Core::OutputPin<std::string> _line;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _loop;
    FileStateSwitch _states;

    // Closed while its state is bad.
    Poco::FileInputStream _file;
    LineReader _lines;
};

} // namespace Blocks
} // namespace Weft

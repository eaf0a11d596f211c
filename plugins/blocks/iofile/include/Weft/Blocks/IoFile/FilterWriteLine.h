// Writes every string it receives to a text file, each followed by a line
// feed unless "endl" is off; strings that come while closed are dropped.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <Poco/FileStream.h>

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterWriteLine : public Core::Filter
{
public:
    explicit FilterWriteLine(const std::string& name);
    ~FilterWriteLine() override;

    WEFT_BLOCK_TYPE(FilterWriteLine)
    void processData() override;

private:
    // Opens the file emptied (the file layer's exception when it cannot) or
    // closes it.
    void onOpenChange(const bool& open);
    void closeStream();

    Core::InputPin<std::string> _lineIn;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _endl;
    Core::ValueProperty<bool> _flushEach;
    FileStateSwitch _states;

    // Closed while its state is bad.
    Poco::FileOutputStream _file;
    std::string _path;
    bool _failureLogged = false;
};

} // namespace Blocks
} // namespace Weft

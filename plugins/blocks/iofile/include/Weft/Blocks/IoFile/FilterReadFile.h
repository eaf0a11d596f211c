// Sends the whole content of a file as one string: of "filename" while "open"
// is on (once, or every pass with "loop"), else of each path on "path".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterReadFile : public Core::Filter
{
public:
    explicit FilterReadFile(const std::string& name);

    WEFT_BLOCK_TYPE(FilterReadFile)
    void processData() override;

private:
    // Reads the content to send (the file layer's exception when it cannot)
    // or forgets it.
    void onOpenChange(const bool& open);

    Core::InputPin<std::string> _path;
    Core::OutputPin<std::string> _content;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _open;
    Core::ValueProperty<bool> _loop;
    FileStateSwitch _states;

    bool _contentReady = false;
};

} // namespace Blocks
} // namespace Weft

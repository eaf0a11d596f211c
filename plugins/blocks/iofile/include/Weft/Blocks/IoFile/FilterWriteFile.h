// Writes every string it receives as the whole content of a file: the one
// named by "filename", or for one write the path waiting on "path". A string
// whose file cannot be opened stays pending for the next pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterWriteFile : public Core::Filter
{
public:
    explicit FilterWriteFile(const std::string& name);

    WEFT_BLOCK_TYPE(FilterWriteFile)
    void processData() override;

private:
    Core::InputPin<std::string> _content;
    Core::InputPin<std::string> _path;
    Core::FileNameProperty _fileName;
};

} // namespace Blocks
} // namespace Weft

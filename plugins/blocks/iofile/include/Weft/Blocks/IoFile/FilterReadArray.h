// Reads a whole text matrix file when "open" is set on and outputs that
// matrix at every pass while it stays on.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterReadArray : public Core::Filter
{
public:
    explicit FilterReadArray(const std::string& name);

    WEFT_BLOCK_TYPE(FilterReadArray)
    void processData() override;

private:
    // Refuses to open a file that cannot be opened
    // (Poco::OpenFileException) or is no text matrix
    // (Poco::DataFormatException "Not a text matrix: <path>").
    void onOpen(const bool& open);

    Core::OutputPin<CvxMatrixXd> _out;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _open;
    FileStateSwitch _states;
};

} // namespace Blocks
} // namespace Weft

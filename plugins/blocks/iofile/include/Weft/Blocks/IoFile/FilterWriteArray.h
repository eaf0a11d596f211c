// Writes the next matrix reaching "array" after "open" is set on to a text
// file, replacing its content, then switches "open" off again.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoFile/FileStateSwitch.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterWriteArray : public Core::Filter
{
public:
    explicit FilterWriteArray(const std::string& name);

    WEFT_BLOCK_TYPE(FilterWriteArray)
    void processData() override;

private:
    Core::InputPin<CvxMatrixXd> _in;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _autoOpen;
    Core::ValueProperty<bool> _open;
    FileStateSwitch _states;

    // The time of the last matrix taken.
    double _lastTime = 0;
};

} // namespace Blocks
} // namespace Weft

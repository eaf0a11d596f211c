// Writes single matrices to files of their own, <file name>_<suffix>_<index>.xls:
// each one taken while "Record" is on, and the next buffered one on "Record Now".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterRecordImmediate : public Core::Filter
{
public:
    explicit FilterRecordImmediate(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRecordImmediate)
    void processData() override;

private:
    void onRecordNow();
    // Raises the range error of "File Index" when the index cannot advance;
    // no file is touched then.
    void writeSnapshot(const CvxMatrixXd& value);

    Core::InputPin<CvxMatrixXd> _in;
    Core::FileNameProperty _fileName;
    Core::ValueProperty<bool> _record;
    Core::ValueProperty<bool> _autoIncrement;
    Core::RangeProperty<int> _fileIndex;
    Core::CommandProperty _recordNow;
    Core::RangeProperty<int> _precision;
    Core::ValueProperty<std::string> _suffix;

    // The time of the last value taken.
    double _lastTime = 0;
};

} // namespace Blocks
} // namespace Weft

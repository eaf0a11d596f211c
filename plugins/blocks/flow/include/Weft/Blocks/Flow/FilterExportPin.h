// Pass-through blocks whose pins, inside a sub-flow, become the pins of the
// composite block that loads it: one for matrices, one for text.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/Flow/ExportPinBlock.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <string>

namespace Weft
{
namespace Blocks
{

template <class T> class ExportPin : public ExportPinBlock
{
public:
    explicit ExportPin(const std::string& name)
        : ExportPinBlock(name), _in("exportedInput", this), _out("exportedOutput", this)
    {
    }
    ~ExportPin() override { releaseFromAdopter(); }

    void processData() override
    {
        if (!_in.updateData())
            return;
        const double when = _in.getWhen();
        _out.data() = _in.data(true);
        _out.flush(when);
    }

private:
    Core::InputPin<T> _in;
    Core::OutputPin<T> _out;
};

extern template class ExportPin<CvxMatrixXd>;
extern template class ExportPin<std::string>;

class FilterExportPin : public ExportPin<CvxMatrixXd>
{
public:
    using ExportPin::ExportPin;
    WEFT_BLOCK_TYPE(FilterExportPin)
};

class FilterStringExportPin : public ExportPin<std::string>
{
public:
    using ExportPin::ExportPin;
    WEFT_BLOCK_TYPE(FilterStringExportPin)
};

} // namespace Blocks
} // namespace Weft

// Joins the values of all inputs side by side or one below the other. One
// block under two sets of names and limits: FilterMatrixConcatenate and
// FilterConcatenate.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/VariableInputs.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

namespace Weft
{
namespace Blocks
{

class ConcatenateBlock : public Core::Filter
{
public:
    struct Names
    {
        const char* output;
        const char* inputPrefix;
        const char* count;
        int maxCount;
        const char* mode;
        const char* horizontal;
        const char* vertical;
        const char* force;
    };

    void processData() override;

protected:
    ConcatenateBlock(const std::string& name, const Names& names);

private:
    void onCount() { _inputs.rebuild(_count.get()); }
    void onMode() { _horizontal = _mode.get() == 0; }
    bool join(CvxMatrixXd& result, const CvxMatrixXd& value) const;

    Core::OutputPin<CvxMatrixXd> _concat;
    Core::RangeProperty<int> _count;
    Core::EnumProperty<std::string> _mode;
    Core::ValueProperty<bool> _force;
    // Set by the mode's reaction under the flow's disabler lock.
    bool _horizontal = true;
    VariableInputs _inputs;
};

class FilterMatrixConcatenate : public ConcatenateBlock
{
public:
    WEFT_BLOCK_TYPE(FilterMatrixConcatenate)
    explicit FilterMatrixConcatenate(const std::string& name);
};

class FilterConcatenate : public ConcatenateBlock
{
public:
    WEFT_BLOCK_TYPE(FilterConcatenate)
    explicit FilterConcatenate(const std::string& name);
};

} // namespace Blocks
} // namespace Weft

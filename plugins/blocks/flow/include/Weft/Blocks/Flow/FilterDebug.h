// Passes values through and, on request, describes each in a trace line,
// lists the flow's processing order, and breaks into an attached debugger.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterDebug : public Core::Filter
{
public:
    // Label order is the flow file format.
    enum TraceOutput
    {
        Logger,
        Stdout
    };

    explicit FilterDebug(const std::string& name);

    WEFT_BLOCK_TYPE(FilterDebug)
    void processData() override;

    // "[<block>][<time>][<rows>x<cols>] data input is available", then up to
    // five elements in storage order and "..." when there are more.
    static std::string describe(const std::string& block, double when, const CvxMatrixXd& value);

private:
    void onPrintSortedNodes();
    void traceSortedNodes();
    void trace(const std::string& text);

    Core::InputPin<CvxMatrixXd> _in;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<bool> _breakPoint;
    Core::ValueProperty<bool> _trace;
    Core::ValueProperty<bool> _traceSortedNodes;
    Core::EnumEnumProperty<TraceOutput, std::string> _traceOutput;
    Core::CommandProperty _printSortedNodes;
};

} // namespace Blocks
} // namespace Weft

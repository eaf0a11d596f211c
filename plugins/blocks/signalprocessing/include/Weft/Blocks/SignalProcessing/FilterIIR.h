// Applies an IIR filter whose gain and coefficient rows come from its
// properties or from its inputs (for example a designer block's "gain" and
// "coeffs" rows) to every element of "in". A value on an input is copied
// into its property. A start fills the filter's state with the first input
// or with "InitValue", so that a constant signal passes without a transient.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/IirFilter.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Weft
{
namespace Blocks
{

class FilterIIR : public Core::Filter
{
public:
    // "InitMode" choices; the label order is the flow file format.
    enum InitMode
    {
        FirstValue,
        FixedValue
    };

    explicit FilterIIR(const std::string& name);

    WEFT_BLOCK_TYPE(FilterIIR)
    void processData() override;

private:
    // Callbacks, run with the flow paused.
    void onParametersChanged() { _parametersChanged = true; }
    void onInitModeChanged();
    void onInitValueChanged();
    void onReset() { _resetRequested = true; }
    // Poco::DataFormatException unless one row of at least one column.
    static void checkCoefficients(const CvxMatrixXd& row);

    // Takes a coefficient row from input into current and its property;
    // whether it brought a new row.
    bool takeRow(Core::InputPin<CvxMatrixXd>& input, CvxMatrixXd& current,
                 const Core::ValueProperty<CvxMatrixXd>& property);

    Core::InputPin<CvxMatrixXd> _in;
    Core::InputPin<CvxMatrixXd> _gainIn;
    Core::InputPin<CvxMatrixXd> _coeffsXIn;
    Core::InputPin<CvxMatrixXd> _coeffsYIn;
    Core::InputPin<CvxMatrixXd> _resetIn;
    Core::OutputPin<CvxMatrixXd> _out;
    Core::ValueProperty<double> _gainProperty;
    Core::ValueProperty<CvxMatrixXd> _xProperty;
    Core::ValueProperty<CvxMatrixXd> _yProperty;
    Core::EnumProperty<std::string> _initMode;
    Core::ValueProperty<double> _initValue;
    Core::CommandProperty _reset;
    double _gain = 1.0;
    CvxMatrixXd _x;
    CvxMatrixXd _y;
    IirFilter _filter;
    // Set so that the first pass applies the properties.
    bool _parametersChanged = true;
    bool _resetRequested = true;
};

} // namespace Blocks
} // namespace Weft

#include "Weft/Blocks/SignalProcessing/FilterIIR.h"

#include "Weft/Blocks/SignalProcessing/ResetInput.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{

namespace
{

using Callback = Core::AbstractProperty::ChangeCallback;

bool sameRow(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    return a.cols() == b.cols() && a.rows() == b.rows() && a == b;
}

} // namespace

FilterIIR::FilterIIR(const std::string& name)
    : Filter(name, true), _in("in", this), _gainIn("gain", this), _coeffsXIn("coeffsX", this),
      _coeffsYIn("coeffsY", this), _resetIn("reset", this), _out("out", this),
      _gainProperty("Gain", &properties()), _xProperty("XCoeffs", &properties()),
      _yProperty("YCoeffs", &properties()), _initMode("InitMode", &properties()),
      _initValue("InitValue", &properties()), _reset("Reset", &properties()),
      _x(CvxMatrixXd::Ones(1, 1)), _y(CvxMatrixXd::Ones(1, 1))
{
    _resetIn.setIsBlocking(false);
    _gainProperty.set(_gain);
    const Core::ValueProperty<CvxMatrixXd>::Validator validator(&FilterIIR::checkCoefficients);
    for (const Core::ValueProperty<CvxMatrixXd>* row : {&_xProperty, &_yProperty})
    {
        row->set(CvxMatrixXd::Ones(1, 1));
        row->setValidator(validator);
    }
    _initMode.addChoice("First value");
    _initMode.addChoice("Fixed value");
    _initMode.set(FirstValue);
    _initValue.set(0.0);
    _initValue.setWritable(false);

    for (const Core::AbstractProperty* parameter :
         std::initializer_list<const Core::AbstractProperty*>{&_gainProperty, &_xProperty,
                                                              &_yProperty})
        parameter->setCallback(Callback(this, &FilterIIR::onParametersChanged));
    _initMode.setCallback(Callback(this, &FilterIIR::onInitModeChanged));
    _initValue.setCallback(Callback(this, &FilterIIR::onInitValueChanged));
    _reset.setCallback(Callback(this, &FilterIIR::onReset));
}

void FilterIIR::checkCoefficients(const CvxMatrixXd& row)
{
    if (row.rows() != 1 || row.cols() < 1)
        throw Poco::DataFormatException("Coefficients must be specified on first matrix row.");
}

void FilterIIR::onInitModeChanged()
{
    const bool firstValue = _initMode.get() == FirstValue;
    _filter.setFirstValueInit(firstValue);
    _initValue.setWritable(!firstValue);
}

void FilterIIR::onInitValueChanged()
{
    _filter.setInitValue(_initValue.get());
}

bool FilterIIR::takeRow(Core::InputPin<CvxMatrixXd>& input, CvxMatrixXd& current,
                        const Core::ValueProperty<CvxMatrixXd>& property)
{
    if (!input.updateData())
        return false;
    const CvxMatrixXd& row = input.data(true);
    // Other shapes, a row without columns among them, are not coefficients:
    // they are ignored rather than refused by the property.
    if (row.rows() != 1 || row.cols() < 1 || sameRow(row, current))
        return false;
    current = row;
    property.set(current);
    return true;
}

void FilterIIR::processData()
{
    if (takeResetRequest(_resetIn))
        _resetRequested = true;
    if (_resetRequested)
    {
        _filter.markDirty();
        _resetRequested = false;
    }
    bool changed = false;
    if (_parametersChanged)
    {
        _gain = _gainProperty.get();
        _x = _xProperty.get();
        _y = _yProperty.get();
        _parametersChanged = false;
        changed = true;
    }
    if (_gainIn.updateData())
    {
        const CvxMatrixXd& gain = _gainIn.data(true);
        if (gain.size() > 0 && gain(0, 0) != _gain)
        {
            _gain = gain(0, 0);
            _gainProperty.set(_gain);
            changed = true;
        }
    }
    changed = takeRow(_coeffsXIn, _x, _xProperty) || changed;
    changed = takeRow(_coeffsYIn, _y, _yProperty) || changed;
    // The values came from the pins; the properties' callbacks only echo them.
    _parametersChanged = false;
    if (changed)
    {
        _filter.setGain(_gain);
        _filter.setXCoefficients(_x);
        _filter.setYCoefficients(_y);
    }

    if (!_in.updateData())
        return;
    const double when = _in.getWhen();
    const CvxMatrixXd& input = _in.data(true);
    if (input.size() == 0)
        return;
    _out.data() = _filter.filter(input);
    _out.flush(when);
}

} // namespace Blocks
} // namespace Weft

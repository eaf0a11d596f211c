/*
 * Common base of the plotting panels: it holds the input pins, the display settings and the cursor
 * output. Each tick, processData() updates the state of every InputInfo, lets processInput() fill
 * in the connected ones, and notifies the views. The views read these records later and use the
 * tick count to tell new values from ones already drawn.
 */
#include "Bench/PlotPanelBase.h"

#include <Poco/Timestamp.h>

namespace Bench
{

namespace
{

using Callback = Weft::Core::AbstractProperty::ChangeCallback;

} // namespace

PlotPanelBase::PlotPanelBase(const std::string& name, int refreshRate)
    : TimerPanelBase(name, refreshRate), _cursor("Cursor", this)
{
    _cursor.data() = CvxMatrixXd::Zero(1, 2);

    setRange(_sampleNumber, 10, 10000, 100);
    _sampleNumber.setStep(10);
    watch(_sampleNumber);
    setRange(_pinNumber, 1, 10, 1);
    _pinNumber.setStep(1);
    _pinNumber.setCallback(Callback(this, &PlotPanelBase::onPinNumberChanged));
    _clear.setCallback(Callback(this, &PlotPanelBase::onClear));
    setRange(_graduationX, 2, 500, 5);
    _graduationX.setStep(1);
    watch(_graduationX);
    setRange(_graduationY, 2, 500, 9);
    _graduationY.setStep(1);
    watch(_graduationY);
    _showAxis.set(true);
    watch(_showAxis);
    _showGrid.set(true);
    watch(_showGrid);
    _showLegend.set(false);
    watch(_showLegend);
    _autoColors.set(true);
    _autoColors.setCallback(Callback(this, &PlotPanelBase::onAutoColorsChanged));
    watch(_colors);
    _colors.setWritable(false);

    // set(None) picks a choice by its enum value, so the strings must stay in the order of
    // CursorTrigger.
    for (const char* choice : {"None", "MouseClick", "MousePress", "MouseMove"})
        _cursorTrigger.addChoice(choice);
    _cursorTrigger.set(None);

    // The default count was set before its callback was attached, so the first pin is made here.
    onPinNumberChanged();
}

PlotPanelBase::~PlotPanelBase() = default;

void PlotPanelBase::setRange(const Weft::Core::RangeProperty<int>& property, int minimum,
                             int maximum, int value)
{
    property.setMinimum(minimum);
    property.setMaximum(maximum);
    property.set(value);
}

void PlotPanelBase::watch(const Weft::Core::AbstractProperty& property)
{
    property.setCallback(Callback(this, &PlotPanelBase::onPropertyChanged));
}

void PlotPanelBase::processData()
{
    ++_ticks;
    for (InputInfo& input : _inputs)
    {
        // Drops the last tick's matrix, so that a NoData input does not hold an old one.
        input.data.reset();
        if (const Weft::Core::AbstractOutputPin* source = input.pin->getSource())
        {
            input.state = InputInfo::NoData;
            processInput(input);
            const QString label = QString::fromUtf8(source->getName().c_str());
            if (label != input.label)
            {
                input.label = label;
                updateViews(NewDataFlag);
            }
        }
        else
        {
            // Only the first tick without a source notifies: afterwards the state is Cleared and
            // the label empty, so neither test passes again.
            if (input.state != InputInfo::Cleared)
                updateViews(NewDataFlag);
            if (!input.label.isEmpty())
                updateViews(ResetFlag);
            input.state = InputInfo::Cleared;
            input.label.clear();
        }
    }
}

void PlotPanelBase::clearInputs()
{
    for (InputInfo& input : _inputs)
        input.pin->clearData();
}

void PlotPanelBase::setCursor(double x, double y)
{
    _cursor.data()(0, 0) = x;
    _cursor.data()(0, 1) = y;
    _cursor.flush();
}

void PlotPanelBase::onPinNumberChanged()
{
    const int count = _pinNumber.get();
    if (count == _inputs.size())
        return;
    // Names go on from the current count: from 2 to 4 pins adds input#3 and input#4, and going
    // down drops the last ones.
    for (int i = _inputs.size() + 1; i <= count; ++i)
    {
        InputInfo input;
        input.pin = new MatrixPin("input#" + std::to_string(i), this);
        // A tick never waits for a flow.
        input.pin->setIsBlocking(false);
        _inputs.append(input);
    }
    // The last record of a pin destroys it, which detaches it from its source.
    _inputs.resize(count);
    onPropertyChanged();
}

void PlotPanelBase::onClear()
{
    for (InputInfo& input : _inputs)
    {
        input.pin->clearData();
        input.state = InputInfo::Cleared;
    }
    updateViews(NewDataFlag);
}

void PlotPanelBase::onAutoColorsChanged()
{
    _colors.setWritable(!_autoColors.get());
    onPropertyChanged();
}

} // namespace Bench

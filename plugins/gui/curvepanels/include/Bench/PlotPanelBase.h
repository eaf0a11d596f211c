// Base of the curve panels: "PinNumber" matrix inputs ("input#1", ...), a
// "Cursor" output that the views fill from the mouse, and the settings every
// curve plot shares. Each tick records, per input, whether a value came, none
// came, the last one should repeat, or the input is gone; the views turn that
// into curves. GUI thread only; flows only push into the inputs.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/SharedPtr.h>

#include <QString>
#include <QVector>

#include <cstdint>
#include <optional>
#include <string>

namespace Bench
{

class PlotPanelBase : public TimerPanelBase
{
public:
    using MatrixPin = Weft::Core::InputPin<CvxMatrixXd>;

    enum CursorTrigger
    {
        None = 0,
        MouseClick = 1,
        MousePress = 2,
        MouseMove = 3
    };

    enum : unsigned
    {
        NewDataFlag = 0x1,
        ResetFlag = 0x10
    };

    // One input; copies share the pin.
    struct InputInfo
    {
        enum State : int
        {
            NewData = 0,
            NoData = 1,
            RepeatLast = 2,
            Cleared = 3
        };

        virtual ~InputInfo() = default;

        Poco::SharedPtr<MatrixPin> pin;
        // A copy of this tick's value: the pin's buffer may be refilled by a
        // flow before the views have drawn it.
        std::optional<CvxMatrixXd> data;
        QString label; // the linked output pin's name
        int state = Cleared;
    };

    PlotPanelBase(const std::string& name, int refreshRate = 50);
    ~PlotPanelBase() override;

    void processData() override;
    void clearInputs() override;

    // Publishes [x, y] on "Cursor" now.
    void setCursor(double x, double y);

    const QVector<InputInfo>& inputs() const { return _inputs; }
    // Ticks run so far; a view applies NewData and RepeatLast once per tick.
    std::uint64_t tickCount() const { return _ticks; }

protected:
    // Takes the input's newest value, if any, into its record.
    virtual void processInput(InputInfo& input) = 0;
    void onPinNumberChanged();
    // Binds the timer panel's property handling to a derived panel's property.
    void watch(const Weft::Core::AbstractProperty& property);

private:
    void onClear();
    void onAutoColorsChanged();
    static void setRange(const Weft::Core::RangeProperty<int>& property, int minimum, int maximum,
                         int value);

    Weft::Core::OutputPin<CvxMatrixXd> _cursor;
    QVector<InputInfo> _inputs;
    std::uint64_t _ticks = 0;

protected:
    Weft::Core::RangeProperty<int> _sampleNumber{"SampleNumber", &properties()};
    Weft::Core::RangeProperty<int> _pinNumber{"PinNumber", &properties()};
    Weft::Core::CommandProperty _clear{"Clear", &properties()};
    Weft::Core::RangeProperty<int> _graduationX{"GraduationX", &properties()};
    Weft::Core::RangeProperty<int> _graduationY{"GraduationY", &properties()};
    Weft::Core::ValueProperty<bool> _showAxis{"ShowAxis", &properties()};
    Weft::Core::ValueProperty<bool> _showGrid{"ShowGrid", &properties()};
    Weft::Core::ValueProperty<bool> _showLegend{"ShowLegend", &properties()};
    Weft::Core::ValueProperty<bool> _autoColors{"AutoColors", &properties()};
    Weft::Core::VectorProperty<std::string> _colors{"Colors", &properties()};
    Weft::Core::EnumEnumProperty<CursorTrigger, std::string> _cursorTrigger{"CursorTrigger",
                                                                            &properties()};

public:
    // Settings, each read under its lock.
    int sampleNumber() const { return _sampleNumber.get(); }
    int pinNumber() const { return _pinNumber.get(); }
    int graduationX() const { return _graduationX.get(); }
    int graduationY() const { return _graduationY.get(); }
    bool showAxis() const { return _showAxis.get(); }
    bool showGrid() const { return _showGrid.get(); }
    bool showLegend() const { return _showLegend.get(); }
    bool autoColors() const { return _autoColors.get(); }
    std::vector<std::string> colors() const { return _colors.get(); }
    CursorTrigger cursorTrigger() const { return static_cast<CursorTrigger>(_cursorTrigger.get()); }
};

} // namespace Bench

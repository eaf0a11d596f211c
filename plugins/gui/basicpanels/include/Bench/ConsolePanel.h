// "Console": the last matrix of each of its inputs (1 to 10, "PinNumber") as
// a table of numbers, one table per input, the first row named after the
// block output that feeds it. The flows only fill the inputs' buffers; each
// tick takes at most one value per input. GUI thread only.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

class ConsolePanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Console";
    // The view update flag of new values.
    static const unsigned ValuesChanged = 0x1;

    explicit ConsolePanel(const std::string& name);
    ~ConsolePanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override;

    // What the view shows.
    std::vector<CvxMatrixXd> getValues() const { return _values; }
    std::vector<std::string> getPinTexts() const { return _pinTexts; }
    int getRoundValue() const { return _roundValue.get(); }
    bool isAutoResize() const { return _autoResize.get(); }
    std::string getHeaderNames() const { return _headerNames.get(); }
    void setHeaderNames(const std::string& names) { _headerNames.set(names); }

private:
    using MatrixPin = Weft::Core::InputPin<CvxMatrixXd>;
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;

    void onPinNumberChanged();
    void onClear();

    Weft::Core::RangeProperty<int> _roundValue{"RoundValue", &properties()};
    Weft::Core::RangeProperty<int> _pinNumber{"PinNumber", &properties()};
    Weft::Core::ValueProperty<bool> _autoClear{"AutoClear", &properties()};
    Weft::Core::CommandProperty _clear{"Clear", &properties()};
    Weft::Core::ValueProperty<bool> _autoResize{"AutoResize", &properties()};
    Weft::Core::ValueProperty<std::string> _headerNames{"HeaderNames", &properties()};

    // One entry per input, in input order.
    std::vector<std::unique_ptr<MatrixPin>> _inputs;
    std::vector<CvxMatrixXd> _values;
    std::vector<std::string> _pinTexts;
};

} // namespace Bench

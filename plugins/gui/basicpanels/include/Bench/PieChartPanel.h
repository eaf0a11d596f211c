// "PieChart": the elements of the last matrix on "input#1", in row-major
// order, as the slices of a pie, with an optional legend of values and
// colours. Colours are generated unless AutoColors is off; Colors then gives
// one per slice and is writable only then. Its minimum size follows the
// element count, so it never holds fewer colours than slices.
#pragma once

#include "Bench/TimerPanelBase.h"

#include "QtUtil/ColorText.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/VectorProperty.h"

#include <QColor>

#include <string>
#include <vector>

namespace Bench
{

class PieChartPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "PieChart";

    explicit PieChartPanel(const std::string& name);
    ~PieChartPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    WidgetPanelView* createWidgetView() override;
    void clearInputs() override { _input.clearData(); }

    const std::vector<double>& values() const { return _values; }
    bool showLegend() const { return _showLegend.get(); }
    bool autoColors() const { return _autoColors.get(); }
    std::vector<QColor> colors() const { return _colors.get(); }

private:
    void onAutoColorsChanged();
    void onClear();

    Weft::Core::InputPin<CvxMatrixXd> _input{"input#1", this};
    Weft::Core::ValueProperty<bool> _showLegend{"ShowLegend", &properties()};
    Weft::Core::ValueProperty<bool> _autoColors{"AutoColors", &properties()};
    Weft::Core::VectorProperty<QColor> _colors{"Colors", &properties()};
    Weft::Core::CommandProperty _clear{"Clear", &properties()};
    std::vector<double> _values;
};

} // namespace Bench

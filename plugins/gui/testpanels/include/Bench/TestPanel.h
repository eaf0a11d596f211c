// "Test": a panel that exercises the panel framework. Its graphic view
// animates on every tick and may draw at a size other than the panel's
// (FixedSize, ScaledSize); "random" sends a value in [0, 1] every tick;
// a two-element value on "resize" resizes the panel; "pinNumber" inputs
// ("input#1".."input#n", read by nothing) come and go at run time.
// GUI thread only.
#pragma once

#include "Bench/GraphicPanelView.h"
#include "Bench/TimerPanelBase.h"

#include "QtUtil/HtmlProperty.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"

#include <QSize>

#include <memory>
#include <string>
#include <vector>

class QGraphicsRectItem;

namespace Bench
{

class TestPanel : public TimerPanelBase
{
public:
    static constexpr const char* TypeName = "Test";
    // Every unit of "pinNumber" is a pin; far more would stall the GUI.
    static const int MaxPinNumber = 64;

    class GraphicView;

    explicit TestPanel(const std::string& name);
    ~TestPanel() override;

    void processData() override;
    std::string getType() const override { return TypeName; }
    GraphicPanelView* createGraphicView() override;
    void clearInputs() override { _resize.clearData(); }

    // The size the view draws at: the hint size with FixedSize, the panel's
    // width at the hint's aspect with ScaledSize, else the panel's size.
    QSize drawnSize() const;
    std::size_t dynamicInputCount() const { return _inputs.size(); }

private:
    void onPinNumberChanged();
    void onHintResize();
    void onSizeModeChanged();

    Weft::Core::InputPin<CvxMatrixXd> _resize{"resize", this};
    Weft::Core::OutputPin<CvxMatrixXd> _random{"random", this};
    Weft::Core::RangeProperty<int> _pinNumber{"pinNumber", &properties()};
    Weft::Core::ValueProperty<int> _hintWidth{"HintWidth", &properties()};
    Weft::Core::ValueProperty<int> _hintHeight{"HintHeight", &properties()};
    Weft::Core::ValueProperty<bool> _fixedSize{"FixedSize", &properties()};
    Weft::Core::ValueProperty<bool> _scaledSize{"ScaledSize", &properties()};
    Weft::Core::CommandProperty _hintResize{"HintResize", &properties()};
    QtUtil::HtmlProperty _html{"html", &properties()};
    Weft::Core::ValueProperty<bool> _hidden{"hidden", &properties()};
    // In creation order; a dropped pin is destroyed, which removes its links.
    std::vector<std::shared_ptr<Weft::Core::InputPin<CvxMatrixXd>>> _inputs;
};

// A rectangle of drawnSize() filled with a repeating radial gradient whose
// dark ring and focal point move a little on every update.
class TestPanel::GraphicView : public GraphicPanelView
{
public:
    explicit GraphicView(TestPanel* panel);
    ~GraphicView() override;

    QGraphicsItem* getGraphicItem() const override;
    const QGraphicsRectItem* rectangle() const { return _item.get(); }

protected:
    void updateView() override;
    void resizeView() override;

private:
    TestPanel* _panel; // not owned
    std::unique_ptr<QGraphicsRectItem> _item;
    double _phase = 0.0;
};

} // namespace Bench

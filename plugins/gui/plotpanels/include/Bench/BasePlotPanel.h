// Base of the plot panels: a timer panel with "pinNumber" matrix inputs
// ("input#1", "input#2", ...) and, per input, the data series that the views
// draw. Flow workers only push into the inputs; every tick, on the GUI
// thread, moves the buffered values into the series, one value per input and
// pass. The concrete panels say what one value does to the series (T is the
// series type). GUI thread only.
#pragma once

#include "Bench/PolygonRules.h"
#include "Bench/TimerPanelBase.h"
#include "QtUtil/ColorText.h"

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/VectorProperty.h"

#include <Poco/SharedPtr.h>

#include <QColor>
#include <QList>
#include <QString>
#include <QVector>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{

template <class T> class BasePlotPanel : public TimerPanelBase
{
public:
    using MatrixPin = Weft::Core::InputPin<CvxMatrixXd>;

    // One input: copies share the pin and the list; the series are owned by
    // the panel, not by the record.
    struct InputInfo
    {
        virtual ~InputInfo() = default;

        Poco::SharedPtr<MatrixPin> pin;
        QList<T*> curves;
        QString name; // the pin name, the views' series title
    };

    enum : unsigned
    {
        NewData = 0x1,
        Reset = 0x10
    };

    explicit BasePlotPanel(const std::string& name);
    ~BasePlotPanel() override;

    // The tick: passes over the inputs while one of them holds a value, at
    // most as many as the largest input buffer holds, so that a producer
    // faster than the GUI cannot keep a tick going.
    void processData() override;
    void clearInputs() override;

    const QVector<InputInfo>& inputs() const { return _inputs; }
    std::vector<QColor> getColors() const { return _colors.get(); }

protected:
    // The pin of a new input, owned from then on through its record.
    virtual MatrixPin* createInputPin(const std::string& name) = 0;
    virtual T* createCurveData() = 0;
    // Takes at most one value of the input; true when its series changed.
    virtual bool processInput(InputInfo& input) = 0;
    // Before each pass; false ends the tick.
    virtual bool prepareInputs() { return true; }
    // After each pass.
    virtual void afterInputsProcessed() {}

    // Makes the inputs follow "pinNumber"; every panel constructor calls it once.
    void onPinNumberChanged();
    bool isDataReady();
    // What a Reset command drops: the values waiting in every input.
    void clearInputsFromLast();
    // Binds the usual panel callback to a property of a derived panel.
    void watch(const Weft::Core::AbstractProperty& property);
    // Gives a derived panel's property its default, then watches it.
    template <class V, class P> void initialise(const P& property, const V& value)
    {
        property.set(value);
        watch(property);
    }
    // A new non-blocking input pin of this panel with a FIFO buffer of that size.
    MatrixPin* newInputPin(const std::string& name, std::size_t bufferSize = 1);
    // The end of every panel constructor: the size of a plot, the rule that
    // one input with a value is enough, and the first input.
    void finishConstruction();

    // The common start of processInput: the input's next value, or null when
    // its pin is unlinked or holds none. Valid until the pin's next read.
    static const CvxMatrixXd* takeValue(InputInfo& input);
    // Element k in row-major order, NaN and infinities read as 0.0.
    static double element(const CvxMatrixXd& matrix, long long k);
    // Makes the input's list n long; series taken off stay valid until the
    // views were told (see retire).
    void resizeCurves(InputInfo& input, int n);
    // A series no longer listed may still be drawn by a view until its next
    // update; it is deleted at the start of the next tick, whose predecessor
    // (or the pin-number change) has updated the views by then.
    void retire(T* series) { _retired.emplace_back(series); }

    bool _bWaitForAllInputs = true;

private:
    Weft::Core::RangeProperty<int> _pinNumber{"pinNumber", &properties()};
    Weft::Core::VectorProperty<QColor> _colors{"Colors", &properties()};
    QVector<InputInfo> _inputs;
    std::vector<std::unique_ptr<T>> _retired;
};

} // namespace Bench

#include "Bench/BasePlotPanel.inl"

// The template part of BasePlotPanel, included by its header only.
#include <algorithm>

namespace Bench
{

template <class T>
BasePlotPanel<T>::BasePlotPanel(const std::string& name) : TimerPanelBase(name, 50)
{
    using Callback = Weft::Core::AbstractProperty::ChangeCallback;
    _pinNumber.setMinimum(1);
    _pinNumber.setMaximum(20);
    _pinNumber.setStep(1);
    _pinNumber.set(1);
    _pinNumber.setCallback(Callback(this, &BasePlotPanel::onPinNumberChanged));
    watch(_colors);
}

template <class T> BasePlotPanel<T>::~BasePlotPanel()
{
    for (const InputInfo& input : qAsConst(_inputs))
        qDeleteAll(input.curves);
}

template <class T> void BasePlotPanel<T>::watch(const Weft::Core::AbstractProperty& property)
{
    property.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BasePlotPanel::onPropertyChanged));
}

template <class T>
typename BasePlotPanel<T>::MatrixPin* BasePlotPanel<T>::newInputPin(const std::string& name,
                                                                    std::size_t bufferSize)
{
    auto pin = std::make_unique<MatrixPin>(name, this);
    // A tick never waits for a flow.
    pin->setIsBlocking(false);
    pin->setBufferProperties(bufferSize, false);
    return pin.release();
}

template <class T> void BasePlotPanel<T>::finishConstruction()
{
    resize(300, 200);
    _bWaitForAllInputs = false;
    onPinNumberChanged();
    onPropertyChanged();
}

template <class T> void BasePlotPanel<T>::onPinNumberChanged()
{
    const int count = _pinNumber.get();
    for (int i = _inputs.size() + 1; i <= count; ++i)
    {
        const std::string name = "input#" + std::to_string(i);
        InputInfo input;
        input.pin = createInputPin(name);
        input.name = QString::fromStdString(name);
        input.curves.append(createCurveData());
        _inputs.append(input);
    }
    while (_inputs.size() > count)
    {
        for (T* series : qAsConst(_inputs.last().curves))
            retire(series);
        // The last record of the pin: the pin goes and leaves the panel.
        _inputs.removeLast();
    }
    updateViews(PropertiesChanged);
}

template <class T> bool BasePlotPanel<T>::isDataReady()
{
    bool anyLinked = false;
    for (int i = _inputs.size() - 1; i >= 0; --i)
    {
        MatrixPin& pin = *_inputs[i].pin;
        if (!pin.isAttached())
            continue;
        anyLinked = true;
        const bool hasValue = pin.updateData();
        if (!_bWaitForAllInputs && hasValue)
            return true;
        if (_bWaitForAllInputs && !hasValue)
            return false;
    }
    return _bWaitForAllInputs && anyLinked;
}

template <class T> void BasePlotPanel<T>::processData()
{
    _retired.clear();
    if (!isDataReady())
        return;
    std::size_t passes = 1;
    for (const InputInfo& input : qAsConst(_inputs))
    {
        std::size_t size = 1;
        bool lifo = false;
        input.pin->getBufferProperties(size, lifo);
        passes = std::max(passes, size);
    }
    bool changed = false;
    for (std::size_t pass = 1;; ++pass)
    {
        if (!prepareInputs())
            break;
        for (int i = _inputs.size() - 1; i >= 0; --i)
            changed = processInput(_inputs[i]) || changed;
        afterInputsProcessed();
        if (pass >= passes || !isDataReady())
            break;
    }
    if (changed)
        updateViews(NewData);
}

template <class T> void BasePlotPanel<T>::clearInputs()
{
    for (InputInfo& input : _inputs)
        input.pin->clearData();
}

template <class T> void BasePlotPanel<T>::clearInputsFromLast()
{
    for (int i = _inputs.size() - 1; i >= 0; --i)
        _inputs[i].pin->clearData();
}

template <class T> const CvxMatrixXd* BasePlotPanel<T>::takeValue(InputInfo& input)
{
    MatrixPin& pin = *input.pin;
    if (!pin.isAttached() || !pin.updateData())
        return nullptr;
    return &pin.data(true);
}

template <class T> double BasePlotPanel<T>::element(const CvxMatrixXd& matrix, long long k)
{
    return PolygonRules::elementAt(matrix, k);
}

template <class T> void BasePlotPanel<T>::resizeCurves(InputInfo& input, int n)
{
    while (input.curves.size() < n)
        input.curves.append(createCurveData());
    while (input.curves.size() > n)
        retire(input.curves.takeLast());
}

} // namespace Bench

#include "Bench/FilterManagerElement.h"

#include "Bench/ElementExceptionTexts.h"
#include "Bench/HelpEngine.h"
#include "Bench/ScopedRename.h"
#include "Bench/Settings.h"

#include "Weft/Core/FilterManager.h"
#include "Weft/Core/FlowManager.h"

#include <Poco/Exception.h>

#include <algorithm>

namespace Bench
{

namespace
{

std::string flowEngineName(const QString& name)
{
    return name.toUtf8().toStdString();
}

// Re-enables blocking when the step ends, also by an exception.
class ScopedBlockingOff
{
public:
    explicit ScopedBlockingOff(Weft::Core::FilterManager& flow) : _flow(flow)
    {
        _flow.enableBlocking(false);
    }
    ~ScopedBlockingOff() { _flow.enableBlocking(true); }
    ScopedBlockingOff(const ScopedBlockingOff&) = delete;
    ScopedBlockingOff& operator=(const ScopedBlockingOff&) = delete;

private:
    Weft::Core::FilterManager& _flow;
};

} // namespace

FilterManagerElement::FilterManagerElement(const QString& name) : _name(name)
{
    _color.set(QColor(Qt::white));
    _minPeriod.set(0);
    synchronizeProperties();
    _properties.registerObserver(this);

    _minPeriod.setMinimum(0);
    _minPeriod.setMaximum(MaxMinPeriod);
    _minPeriod.setStep(1);
    _minPeriod.set(Settings::instance().get_weft_filterManagerMinPeriod());
    _minPeriod.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &FilterManagerElement::onMinPeriodChanged));
    _color.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterManagerElement::onColorChanged));

    _started.set(false);
    _started.setSerializable(false);
    _started.setCallback(Weft::Core::AbstractProperty::ChangeCallback(
        this, &FilterManagerElement::onStartedChanged));
    _stepByStep.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &FilterManagerElement::doProcessOne));

    Weft::Core::FlowManager& flows = Weft::Core::FlowManager::instance();
    const std::string engineName = flowEngineName(name);
    _internalManager = flows.hasFilterManager(engineName) ? &flows.getFilterManager(engineName)
                                                          : &flows.createFilterManager(engineName);
    applyMinPeriod();
}

FilterManagerElement::~FilterManagerElement()
{
    _properties.unregisterObserver(this);
    // Their engine blocks go before the engine flow.
    deleteChildren();
    try
    {
        Weft::Core::FlowManager::instance().destroyFilterManager(flowEngineName(_name));
    }
    catch (...)
    {
        // The element goes anyway; the engine keeps what it could not destroy.
    }
}

void FilterManagerElement::setElementName(const QString& name)
{
    ElementHelpers::ScopedRename rename(this);
    if (name == _name)
        return;
    ElementHelpers::throwIfWrong(Type, name);
    Weft::Core::FlowManager& flows = Weft::Core::FlowManager::instance();
    // Flow names are unique in the engine as in the project.
    if (flows.hasFilterManager(flowEngineName(name)))
        throw Poco::ExistsException(ElementHelpers::existExceptionText(Type, name, nullptr));
    flows.renameFilterManager(flowEngineName(_name), flowEngineName(name));
    rename.setPreviousName(_name);
    _name = name;
}

QString FilterManagerElement::getHelpContent(const QString& key) const
{
    static HelpEngine help("Flow", QString(), QString());
    return help.getValue("filter." + key);
}

void FilterManagerElement::start()
{
    if (!isStarted())
        _started.set(true);
}

void FilterManagerElement::stop()
{
    if (isStarted())
        _started.set(false);
}

bool FilterManagerElement::isStarted() const
{
    return _started.get();
}

void FilterManagerElement::onColorChanged()
{
    const QColor color = _color.get();
    // A colour already within bounds stays as it is: rebuilding it from its
    // HSV components would drift by rounding on every set.
    if (color.alpha() == 255 && color.hsvSaturation() <= 170 && color.value() >= 130)
        return;
    _color.set(QColor::fromHsv(color.hsvHue(), std::min(color.hsvSaturation(), 170),
                               std::max(color.value(), 130), 255));
}

void FilterManagerElement::onMinPeriodChanged()
{
    applyMinPeriod();
}

void FilterManagerElement::onStartedChanged()
{
    if (!_internalManager)
        return;
    if (isStarted())
    {
        applyMinPeriod();
        _internalManager->start();
    }
    else
    {
        _internalManager->stop();
    }
}

void FilterManagerElement::doProcessOne()
{
    if (!_internalManager || isStarted())
        return;
    // A cross-flow input must not hold the step.
    ScopedBlockingOff blockingOff(*_internalManager);
    _internalManager->processOne();
}

void FilterManagerElement::applyMinPeriod()
{
    if (!_internalManager)
        return;
    _internalManager->setMinPeriod(_containDevice ? 0u : static_cast<unsigned>(_minPeriod.get()));
}

} // namespace Bench

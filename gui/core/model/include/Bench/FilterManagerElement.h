// A flow: the element that stands for one engine flow of the same name. Its
// properties run the flow: "Color" (kept opaque and not too dark or
// saturated), "MinPeriod" (0 to 1000 ms), "Started" (never saved) and the
// "StepByStep" command. A flow holding an enabled device block is not paced.
// As a container it holds the flow's top-level blocks and groups.
// GUI thread only.
#pragma once

#include "Bench/ElementRole.h"
#include "Bench/FilterGroupElementBase.h"

#include "QtUtil/ColorText.h"

#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

namespace Weft
{
namespace Core
{
class FilterManager;
}
} // namespace Weft

namespace Bench
{

class BENCH_CORE_API FilterManagerElement : public FilterGroupElementBase
{
public:
    static const unsigned Type = ElementType::FilterManager;
    static constexpr int MaxMinPeriod = 1000;

    // Adopts the engine flow of that name, or creates it. Settings must exist.
    explicit FilterManagerElement(const QString& name);
    // Deletes the blocks and groups left, then destroys the engine flow.
    ~FilterManagerElement() override;

    unsigned getType() const override { return Type; }
    QString getElementName() const override { return _name; }
    // Renames the engine flow too; refuses an empty name or one of another flow.
    void setElementName(const QString& name) override;
    bool isRenamable() const override { return true; }
    // From the built-in "Flow" document.
    QString getHelpContent(const QString& key) const override;

    // Set "Started" only when it differs.
    void start();
    void stop();
    bool isStarted() const;
    bool containsDevice() const { return _containDevice; }
    // Takes effect at the next start or period change.
    void setContainDevice(bool containDevice) { _containDevice = containDevice; }
    Weft::Core::FilterManager* getInternalManager() const { return _internalManager; }
    FilterManagerElement* getFilterManager() const override
    {
        return const_cast<FilterManagerElement*>(this);
    }

protected:
    const Weft::Core::PropertyBag* getPropertyBag() const override { return &_properties; }

    void onColorChanged();
    void onMinPeriodChanged();
    void onStartedChanged();
    void doProcessOne();

private:
    void applyMinPeriod();

    QString _name;
    Weft::Core::FilterManager* _internalManager = nullptr; // owned by the FlowManager
    Weft::Core::PropertyBag _properties;
    bool _containDevice = false;
    Weft::Core::ValueProperty<QColor> _color{"Color", &_properties};
    Weft::Core::RangeProperty<int> _minPeriod{"MinPeriod", &_properties};
    Weft::Core::ValueProperty<bool> _started{"Started", &_properties};
    Weft::Core::CommandProperty _stepByStep{"StepByStep", &_properties};
};

} // namespace Bench

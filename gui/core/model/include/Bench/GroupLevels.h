// The levels of the blocks and groups of a flow or group. A group level
// bound to one group shows just that group.
#pragma once

#include "Bench/Level.h"

namespace Bench
{

class BENCH_CORE_API FilterGroupLevel : public Level<FilterGroupElement>
{
public:
    explicit FilterGroupLevel(FilterGroupElement* root = nullptr);
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

class BENCH_CORE_API FilterLevel : public Level<FilterElement>
{
public:
    FilterLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

} // namespace Bench

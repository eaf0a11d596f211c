// The levels of the project tree: the project, flows, pins, panels, slides
// and fixed label rows. Rows that can be renamed take the new name in column
// 0 with Qt::EditRole and report a refused name through LevelBase's reporter.
#pragma once

#include "Bench/Level.h"

namespace Bench
{

class BENCH_CORE_API ProjectLevel : public Level<Project>
{
public:
    ProjectLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

// Every flow of the project, or, bound to one flow, just that one.
class BENCH_CORE_API FilterManagerLevel : public Level<FilterManagerElement>
{
public:
    explicit FilterManagerLevel(FilterManagerElement* root = nullptr);
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

class BENCH_CORE_API InputPinLevel : public Level<InputPinElement>
{
public:
    InputPinLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

class BENCH_CORE_API OutputPinLevel : public Level<OutputPinElement>
{
public:
    OutputPinLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
};

// The panels of a panel container; on a slide, the top of the stack first.
class BENCH_CORE_API PanelLevel : public Level<PanelElement>
{
public:
    PanelLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
    bool lessThan(const ElementBase* a, const ElementBase* b, int column) const override;
};

// The slide show, in its order.
class BENCH_CORE_API SlideLevel : public Level<SlideElement>
{
public:
    SlideLevel();
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool setData(ElementBase* element, int column, const QVariant& value, int role) override;
    Qt::ItemFlags getFlags(ElementBase* element, int column) const override;
    bool lessThan(const ElementBase* a, const ElementBase* b, int column) const override;
};

// One fixed row with a text.
class BENCH_CORE_API LabelLevel : public LevelBase
{
public:
    explicit LabelLevel(const QString& label);
    QList<ElementBase*> getElements(ElementBase* parent) const override;
    QVariant getData(const ElementBase* element, int column, int role) const override;
    bool isUnique() const override { return true; }

private:
    QString _label;
};

} // namespace Bench

#include "Bench/GroupLevels.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterGroupElementBase.h"

#include <QIcon>

namespace Bench
{

namespace
{

const Qt::ItemFlags GroupEditableFlags =
    Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled;

const FilterGroupElementBase* containerOf(const ElementBase* parent)
{
    return parent && parent->is(FilterContainerRole)
               ? static_cast<const FilterGroupElementBase*>(parent)
               : nullptr;
}

template <class T> QList<ElementBase*> groupElements(const QList<T*>& list)
{
    QList<ElementBase*> elements;
    for (T* element : list)
        elements.append(element);
    return elements;
}

} // namespace

// Groups

FilterGroupLevel::FilterGroupLevel(FilterGroupElement* root) : Level(root) {}

QList<ElementBase*> FilterGroupLevel::getElements(ElementBase* parent) const
{
    const FilterGroupElementBase* container = containerOf(parent);
    return container ? groupElements(container->getGroups()) : QList<ElementBase*>();
}

QVariant FilterGroupLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    const auto* group = static_cast<const FilterGroupElement*>(element);
    switch (role)
    {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return group->getElementName();
    case Qt::DecorationRole:
        return QIcon(getRootElement() ? ":/Bench/FilterGroupEmpty" : ":/Bench/FilterGroup");
    case Qt::ToolTipRole:
        return QString("%1%4: group containing %2 blocks and %3 subgroups")
            .arg(group->getElementName(), QString::number(group->getFilters().size()),
                 QString::number(group->getGroups().size()), runningModeSuffix(group));
    default:
        return QVariant();
    }
}

bool FilterGroupLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming block group");
}

Qt::ItemFlags FilterGroupLevel::getFlags(ElementBase*, int) const
{
    return GroupEditableFlags;
}

// Blocks

FilterLevel::FilterLevel() = default;

QList<ElementBase*> FilterLevel::getElements(ElementBase* parent) const
{
    const FilterGroupElementBase* container = containerOf(parent);
    return container ? groupElements(container->getFilters()) : QList<ElementBase*>();
}

QVariant FilterLevel::getData(const ElementBase* element, int column, int role) const
{
    if (!element || column != 0)
        return QVariant();
    const auto* block = static_cast<const FilterElement*>(element);
    const FilterFactoryElement* factory = block->getFactory();
    switch (role)
    {
    case Qt::DisplayRole:
        return QString("%1 : %2").arg(block->getElementName(), factory->getElementName());
    case Qt::EditRole:
        return block->getElementName();
    case Qt::DecorationRole:
        return QIcon(":/Bench/Filter");
    case Qt::ToolTipRole:
        return QString("%1%3: %2")
            .arg(factory->getElementName(), factory->getHelpContent("brief"),
                 runningModeSuffix(block));
    default:
        return QVariant();
    }
}

bool FilterLevel::setData(ElementBase* element, int column, const QVariant& value, int role)
{
    return renameElement(element, column, value, role, "Renaming block");
}

Qt::ItemFlags FilterLevel::getFlags(ElementBase*, int) const
{
    return GroupEditableFlags;
}

} // namespace Bench

#include "Bench/ToolbarNames.h"

#include "Bench/ElementBase.h"
#include "Bench/UniqueName.h"

namespace Bench
{

namespace
{

NameTaken takenIn(const QList<ElementBase*>& elements)
{
    return [&elements](const QString& name) { return hasElementNamed(elements, name); };
}

} // namespace

bool hasElementNamed(const QList<ElementBase*>& elements, const QString& name)
{
    for (const ElementBase* element : elements)
        if (element->getElementName() == name)
            return true;
    return false;
}

QString nextFreeName(const QString& wanted, const QList<ElementBase*>& elements)
{
    return Bench::makeUniqueName(wanted, takenIn(elements));
}

QString makeUniqueName(const QString& current, const QString& wanted,
                       const QList<ElementBase*>& elements)
{
    return makeUniqueElementName(current, wanted, takenIn(elements));
}

} // namespace Bench

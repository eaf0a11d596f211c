// Names for new elements that no sibling carries yet: the reader, grouping,
// paste and the scenes give clashing names a number instead of failing.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QSet>
#include <QString>

#include <functional>

namespace Bench
{

// Whether a sibling already carries the name (exact comparison).
using NameTaken = std::function<bool(const QString&)>;

// The proposed name when it is free; otherwise the name with its trailing
// number (or 2 when it has none) raised until free.
BENCH_CORE_API QString makeUniqueName(const QString& proposed, const NameTaken& isTaken);
BENCH_CORE_API QString makeUniqueName(const QString& proposed, const QSet<QString>& taken);

// As above, for a block whose default name is its type name: a type name
// ending in a digit gets "#1" appended instead (Atan2 → Atan2#1, not Atan3).
BENCH_CORE_API QString makeUniqueElementName(const QString& typeName, const QString& proposed,
                                             const NameTaken& isTaken);
BENCH_CORE_API QString makeUniqueElementName(const QString& typeName, const QString& proposed,
                                             const QSet<QString>& taken);

template <class E> QSet<QString> elementNamesOf(const QList<E*>& elements)
{
    QSet<QString> names;
    for (const E* element : elements)
        names.insert(element->getElementName());
    return names;
}

template <class E> QString makeUniqueName(const QString& proposed, const QList<E*>& elements)
{
    return makeUniqueName(proposed, elementNamesOf(elements));
}

template <class E>
QString makeUniqueElementName(const QString& typeName, const QString& proposed,
                              const QList<E*>& elements)
{
    return makeUniqueElementName(typeName, proposed, elementNamesOf(elements));
}

} // namespace Bench

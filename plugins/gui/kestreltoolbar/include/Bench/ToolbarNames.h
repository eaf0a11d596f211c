// Free names for the blocks the tool bar adds or renames: the GUI core's
// unique-name rules, over a list of elements whose names must be avoided.
#pragma once

#include <QList>
#include <QString>

namespace Bench
{

class ElementBase;

// Whether an element of the list bears the name (case-sensitive).
bool hasElementNamed(const QList<ElementBase*>& elements, const QString& name);

// wanted when free; otherwise its trailing number (or 2 when it has none)
// raised until free: Flow → Flow2, Block7 → Block8, Block007 → Block7.
QString nextFreeName(const QString& wanted, const QList<ElementBase*>& elements);

// As nextFreeName, except that a taken name equal to current and ending in a
// digit gets "#1", "#2" ... instead: KX5170 → KX5170#1, never KX5171.
QString makeUniqueName(const QString& current, const QString& wanted,
                       const QList<ElementBase*>& elements);

} // namespace Bench

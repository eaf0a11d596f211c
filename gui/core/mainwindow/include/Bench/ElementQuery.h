// Element queries: a path of (kind, name) pairs from the project down, by
// which QML code names a flow, group, block, pin, slide or panel. Problems
// with a query are Qt warnings and give no element, never an error.
#pragma once

#include "Bench/Export.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

namespace Bench
{

class ElementBase;

using ElementQuery = QList<QPair<QString, QString>>;

// A JavaScript array of two-string arrays (as QML passes it, or already as a
// variant list); an item that is not a pair is skipped with a warning.
BENCH_CORE_API ElementQuery toElementQuery(const QVariant& value);

// The element the query names below parent; null for an empty query or when
// a step does not resolve. Kinds: "thread", "group", "block", "pin", "slide",
// "panel"; a pin name held by an input and an output gives the input.
BENCH_CORE_API ElementBase* queryElement(const ElementQuery& query, ElementBase* parent);

} // namespace Bench

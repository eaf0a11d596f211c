// One more pin on each selected element that can take one: an exported pin
// on a group, one more numbered pin on a block or panel. GUI thread only.
#pragma once

#include "Bench/Export.h"

#include <QList>

#include <algorithm>

namespace Bench
{

class ElementBase;
class PinElement;

namespace ElementHelpers
{

// A group gets the exported input "in", else "in2", "in3", ...; a block or
// panel raises the count of its first numbered input group by one. Other
// elements are skipped. No undo macro of its own.
BENCH_CORE_API void addInputPinOnElements(const QList<ElementBase*>& elements);
// The same with outputs and "out".
BENCH_CORE_API void addOutputPinOnElements(const QList<ElementBase*>& elements);

// The pin belongs to a numbered group whose count can be raised; an entry
// naming a property its owner lacks does not count.
BENCH_CORE_API bool isVariadicPin(const PinElement* pin);
template <class Pins> bool hasVariadicPin(const Pins& pins)
{
    return std::any_of(pins.begin(), pins.end(),
                       [](const auto* pin) { return isVariadicPin(pin); });
}

} // namespace ElementHelpers
} // namespace Bench

// Turning a plain group into a custom sensor flow: a new custom sensor flow
// of the same container takes the group's place, position and whole content,
// in one undo step.
#pragma once

#include "Bench/Export.h"

namespace Bench
{

class EmbeddableGroupElement;
class FilterGroupElement;
class FilterGroupElementBase;

// Some group below container, at any depth, is a custom sensor flow.
BENCH_CORE_API bool containsEmbeddableGroup(const FilterGroupElementBase* container);

// The new custom sensor flow. A group that is or holds a custom sensor flow,
// or exports more than one output, is refused (Poco::IllegalStateException)
// before anything changes. A name starting with "Group" becomes "Custom
// sensor flow" plus the rest, made unique; any other name is kept. A group
// without exported output or input gets "Emulated" and "Sensor#1" first.
BENCH_CORE_API EmbeddableGroupElement* convertToEmbeddableGroup(FilterGroupElement* group);

} // namespace Bench

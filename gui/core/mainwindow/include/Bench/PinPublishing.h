// Offering a pin beyond its own level: an output pin shared with the slides,
// or a pin inside a group exported as a pin of that group.
#pragma once

#include "Bench/Export.h"

namespace Bench
{

class ElementBase;
class FilterGroupElement;
class OutputPinElement;
class PinElement;
class Project;
class SharedOutputPinElement;

// Shares the pin under "<owner>:<pin>", numbered when taken; the project
// refuses the pins it cannot share.
BENCH_CORE_API SharedOutputPinElement* sharePinWithSlides(Project& project, OutputPinElement* pin);

// Exports a pin of an element of group as a new pin of group, named
// "<owner>:<pin>" (numbered when taken) and placed 300 beside its owner: an
// output any number of times, an input once. Null, with nothing changed, for
// a panel's pin, an input already exported or an element that is no pin.
BENCH_CORE_API ElementBase* exportPinFromGroup(FilterGroupElement& group, ElementBase* pin);

} // namespace Bench

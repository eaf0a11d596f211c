/*
 * Presents a set of flags as boolean properties and keeps the sum of the enabled ones in a single
 * word, recomputed whenever a switch changes.
 */
#include "Weft/Blocks/Imaging/FlagSwitches.h"

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

FlagSwitches::FlagSwitches(Core::PropertyBag* bag, const std::vector<Flag>& flags)
{
    // The two vectors run parallel: switch i contributes value i.
    for (const Flag& flag : flags)
    {
        _switches.push_back(std::make_unique<Core::ValueProperty<bool>>(flag.name, bag));
        _values.push_back(flag.value);
        _switches.back()->set(flag.initial);
    }
    // Callbacks come after the initial values, and one explicit update then computes the starting
    // word.
    for (const auto& flag : _switches)
        flag->setCallback(Core::AbstractProperty::ChangeCallback(this, &FlagSwitches::update));
    update();
}

FlagSwitches::~FlagSwitches() = default;

void FlagSwitches::update()
{
    int word = 0;
    for (std::size_t i = 0; i < _switches.size(); ++i)
        if (_switches[i]->unsafeGet())
            word += _values[i];
    _word = word;
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft

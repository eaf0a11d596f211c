/*
 * Keeps a numbered set of input pins for a filter and replaces the whole set when the count
 * changes. During a rebuild a flag makes usablePins hand out an empty list. The owner must outlive
 * this object, which holds a reference to it.
 */
#include "Weft/Blocks/VariableInputs.h"

#include "Weft/Core/Filter.h"

namespace Weft
{
namespace Blocks
{

namespace
{
const VariableInputs::Pins sNoPins;
}

VariableInputs::VariableInputs(Core::Filter& owner, std::string prefix)
    : _owner(owner), _prefix(std::move(prefix))
{
}

VariableInputs::~VariableInputs()
{
    clear();
}

void VariableInputs::clear()
{
    for (auto& pin : _pins)
    {
        pin->detach();
        pin.reset();
    }
    _pins.clear();
}

void VariableInputs::rebuild(int count)
{
    {
        Poco::FastMutex::ScopedLock lock(_mutex);
        _rebuilding = true;
    }
    // Lowers the flag on every way out, also when making a pin throws.
    struct ClearFlag
    {
        VariableInputs& inputs;
        ~ClearFlag()
        {
            Poco::FastMutex::ScopedLock lock(inputs._mutex);
            inputs._rebuilding = false;
        }
    } clearFlag{*this};

    // Old pins go first, because the new ones reuse their names, counted from 0.
    clear();
    for (int i = 0; i < count; ++i)
    {
        _pins.push_back(std::make_unique<Pin>(_prefix + std::to_string(i), &_owner));
        _pins.back()->setIsBlocking(true);
    }
}

const VariableInputs::Pins& VariableInputs::usablePins() const
{
    return _rebuilding ? sNoPins : _pins;
}

} // namespace Blocks
} // namespace Weft

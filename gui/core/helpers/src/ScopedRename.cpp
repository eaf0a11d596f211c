/*
 * Sends the rename event with the previous name when the scope ends; an empty previous name means
 * nothing is announced.
 */
#include "Bench/ScopedRename.h"

#include "Bench/ElementBase.h"
#include "Bench/ElementEvents.h"

namespace Bench
{
namespace ElementHelpers
{

ScopedRename::~ScopedRename() noexcept(false)
{
    if (_previousName.isEmpty())
        return;
    _delivery.run([this] { _element->sendEvent(RenameElementEvent(_element, _previousName)); });
}

} // namespace ElementHelpers
} // namespace Bench

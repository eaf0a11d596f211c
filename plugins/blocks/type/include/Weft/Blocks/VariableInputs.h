// The input pins of a block whose pin count is a property: named prefix + i,
// owned here, re-created on every assignment of the count.
//
// Locking: _mutex guards _rebuilding and _pins. A pass holds it throughout and
// does nothing while _rebuilding is set; rebuild() sets the flag under it, so
// a pass never walks a list that is being rebuilt.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/InputPin.h"

#include <Poco/Mutex.h>

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Core
{
class Filter;
}

namespace Blocks
{

class VariableInputs
{
public:
    using Pin = Core::InputPin<CvxMatrixXd>;
    using Pins = std::vector<std::unique_ptr<Pin>>;

    VariableInputs(Core::Filter& owner, std::string prefix);
    ~VariableInputs();

    VariableInputs(const VariableInputs&) = delete;
    VariableInputs& operator=(const VariableInputs&) = delete;

    // Cuts and deletes every pin, then creates `count` unlinked ones.
    void rebuild(int count);

    Poco::FastMutex& mutex() { return _mutex; }
    // Only under mutex(): the pins to read, empty while they are rebuilt.
    const Pins& usablePins() const;

private:
    void clear();

    Core::Filter& _owner;
    const std::string _prefix;
    Poco::FastMutex _mutex;
    bool _rebuilding = false;
    Pins _pins;
};

} // namespace Blocks
} // namespace Weft

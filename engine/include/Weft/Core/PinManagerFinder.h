// Finds a pin manager that is laid out in a flow by the two names that address
// it: the flow's and its own. The flow manager is the finder of a running
// system; ScopedLinkSaver uses it to find the ends of the links it restores.
#pragma once

#include "Weft/Core/Export.h"

#include <string>

namespace Weft
{
namespace Core
{

class PinManager;

class WEFT_CORE_API PinManagerFinder
{
public:
    virtual ~PinManagerFinder();

    // Poco::NotFoundException when the flow or the pin manager is unknown.
    virtual PinManager& findPinManager(const std::string& layoutManagerName,
                                       const std::string& pinManagerName) const = 0;
};

} // namespace Core
} // namespace Weft

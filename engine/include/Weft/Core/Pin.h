// A named connection point of a pin manager (a block or a panel). Inputs and
// outputs derive from it virtually; the typed pins carry the values.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/NamedObject.h"

#include <string>

namespace Weft
{
namespace Core
{

class PinManager;
class Synchronizer;

class WEFT_CORE_API Pin : public NamedObject
{
public:
    // The full address of a pin: flow, block (or panel), pin.
    struct CompletePinName
    {
        std::string layoutManagerName;
        std::string pinManagerName;
        std::string pinName;

        bool operator==(const CompletePinName& other) const
        {
            return layoutManagerName == other.layoutManagerName &&
                   pinManagerName == other.pinManagerName && pinName == other.pinName;
        }
        bool operator!=(const CompletePinName& other) const { return !(*this == other); }
    };

    Pin(const std::string& name, PinManager* owner);
    ~Pin() override;

    Pin(const Pin&) = delete;
    Pin& operator=(const Pin&) = delete;

    virtual void detach() = 0;
    virtual void detachIfSynchronous() = 0;
    virtual bool isAttached() const = 0;
    // Equal for pins of equal value types in every library; only equality counts.
    virtual const std::string& getType() const = 0;

    PinManager* getManager() const { return _owner; }
    // The owner's flow lock, or null for a pin outside any flow.
    Synchronizer* getSynchronizer() const;

private:
    PinManager* _owner;
};

} // namespace Core
} // namespace Weft

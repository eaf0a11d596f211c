// Base class of every processing block: a pin manager that owns a property
// bag and names its block type. Plug-ins derive their blocks from it and
// implement processData() and getType().
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/PropertyBagOwner.h"

#include <string>

namespace Weft
{
namespace Core
{

class FilterManager;
class LayoutManager;

// Aligned to a cache line, so that blocks of two flows never share one.
class WEFT_CORE_API __attribute__((aligned(64))) Filter : public PinManager, public PropertyBagOwner
{
public:
    // Every block passes true for detachable.
    Filter(const std::string& name, bool detachable);
    ~Filter() override;

    // The block type name, the same text as its factory's getType().
    virtual const char* getType() const = 0;

    // Whether the flow file writer saves this block.
    bool getIsSerializable() const { return _isSerializable; }
    void setIsSerializable(bool isSerializable) { _isSerializable = isSerializable; }

protected:
    // Property setters then take the flow's disabler lock.
    void setManager(LayoutManager* manager) override;

private:
    friend class FilterManager;

    // Only the filter manager renames its blocks, keeping its registries in step.
    void setName(const std::string& name);

    bool _isSerializable = true;
};

} // namespace Core
} // namespace Weft

// Base of every engine object that is found by name (pins, blocks, flows,
// properties, plug-ins). Renaming goes through the subclasses so that the
// registries that index these objects stay in step.
#pragma once

#include "Weft/Core/Export.h"

#include <string>

namespace Weft {
namespace Core {

class WEFT_CORE_API NamedObject
{
public:
    NamedObject() = default;
    explicit NamedObject(const std::string& name) : _name(name) {}
    virtual ~NamedObject();

    const std::string& getName() const { return _name; }

protected:
    void setName(const std::string& name) { _name = name; }

private:
    std::string _name;
};

} // namespace Core
} // namespace Weft

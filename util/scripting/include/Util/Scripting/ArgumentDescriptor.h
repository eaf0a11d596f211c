// One documented argument of a script function: name, description and kind.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptValue.h"

#include <string>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ArgumentDescriptor
{
public:
    ArgumentDescriptor(const std::string& name, const std::string& description,
                       ScriptValue::Type type)
        : _name(name), _description(description), _type(type)
    {
    }

    const std::string& getName() const { return _name; }
    const std::string& getDescription() const { return _description; }
    ScriptValue::Type getType() const { return _type; }

private:
    std::string _name;
    std::string _description;
    ScriptValue::Type _type;
};

} // namespace Scripting
} // namespace Util

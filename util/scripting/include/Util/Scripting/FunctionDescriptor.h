// A script function as its doc comment describes it: name, description,
// return kind (Void when it returns nothing) and documented arguments.
#pragma once

#include "Util/Scripting/ArgumentDescriptor.h"
#include "Util/Scripting/Export.h"
#include "Util/Scripting/ScriptValue.h"

#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API FunctionDescriptor
{
public:
    FunctionDescriptor(const std::string& name, const std::string& description,
                       ScriptValue::Type returnType, const std::vector<ArgumentDescriptor>& args)
        : _name(name), _description(description), _returnType(returnType), _args(args)
    {
    }

    const std::string& getName() const { return _name; }
    const std::string& getDescription() const { return _description; }
    ScriptValue::Type getReturnType() const { return _returnType; }
    const std::vector<ArgumentDescriptor>& getArgs() const { return _args; }

private:
    std::string _name;
    std::string _description;
    ScriptValue::Type _returnType;
    std::vector<ArgumentDescriptor> _args;
};

} // namespace Scripting
} // namespace Util

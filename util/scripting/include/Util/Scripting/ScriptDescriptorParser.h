// Reads the doc-comment blocks of a script ("--! @fn", "@param<Type>",
// "@return<Type>") into function descriptors. Only Lua comments are read.
#pragma once

#include "Util/Scripting/Export.h"
#include "Util/Scripting/FunctionDescriptor.h"

#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{

class UTIL_SCRIPTING_API ScriptDescriptorParser
{
public:
    explicit ScriptDescriptorParser(std::vector<FunctionDescriptor>& functions);

    // Empties the list, then appends every completed documented function in
    // text order. Raises Poco::SyntaxException on a malformed block; the list
    // then holds the functions completed before it.
    void parse(const std::string& text, const std::string& language);

private:
    std::vector<FunctionDescriptor>& _functions;
};

} // namespace Scripting
} // namespace Util

// Readable type names for typed pins. Plug-ins are loaded with local symbols,
// so type_info objects of one T differ between libraries; pins compare these
// names instead, which are equal for equal T everywhere.
#pragma once

#include "Weft/Core/Export.h"

#include <string>
#include <typeinfo>

namespace Weft
{
namespace Core
{

// The demangled name of the type (the mangled one when demangling fails).
WEFT_CORE_API std::string readableTypeName(const std::type_info& type);

// Made once per T and shared by the inputs and outputs of that T.
template <class T> const std::string& pinTypeName()
{
    static const std::string name = readableTypeName(typeid(T));
    return name;
}

} // namespace Core
} // namespace Weft

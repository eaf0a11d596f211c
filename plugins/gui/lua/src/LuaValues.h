// Conversion of script values to Lua values for calls, and of a Lua result
// back to a script value. Matrices cross as objects of the binding type of
// Util::Matrix::Matrix.
#pragma once

#include "Util/Scripting/ScriptValue.h"

#include <functional>

struct lua_State;
struct swig_type_info;

namespace Util
{
namespace Scripting
{
namespace LuaValues
{

// The binding layer's name of the matrix class's pointer type.
extern const char* const MatrixTypeName;

// The binding type of the matrix class, or null when no module wraps it.
using MatrixType = std::function<swig_type_info*()>;

// Pushes value. A matrix becomes a new matrix object owned by Lua; raises
// Poco::RuntimeException when no module wraps the matrix class.
void push(lua_State* state, const ScriptValue& value, const MatrixType& matrixType);

// The value at index. Raises Poco::DataFormatException for a value that has no
// script value kind. Leaves the stack as it was.
ScriptValue read(lua_State* state, int index, const MatrixType& matrixType);

} // namespace LuaValues
} // namespace Scripting
} // namespace Util

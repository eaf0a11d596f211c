// Matrix objects of the module UtilMatrix on a block's Lua state, for the
// matrix block type. Defined with the module's generated code, which owns
// the binding runtime.
#pragma once

#include "Util/Matrix/Matrix.h"

struct lua_State;
struct swig_type_info;

// The module's entry: the table UtilMatrix, the globals swig_type,
// swig_equals and CvxMatrixXd.
extern "C" int luaopen_UtilMatrix(lua_State* state);

namespace Weft
{
namespace Blocks
{
namespace Lua
{
namespace MatrixObjects
{

// Opens the module on state (one thread at a time: the runtime's type table
// is shared) and returns the type record of its matrix class there.
swig_type_info* open(lua_State* state);

// Pushes matrix as an object that Lua owns and deletes.
void pushOwned(lua_State* state, Util::Matrix::Matrix* matrix, swig_type_info* type);

// The matrix of the object at index; null for any other value.
const Util::Matrix::Matrix* toMatrix(lua_State* state, int index, swig_type_info* type);

} // namespace MatrixObjects
} // namespace Lua
} // namespace Blocks
} // namespace Weft

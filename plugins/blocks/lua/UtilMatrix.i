// The Lua module UtilMatrix: the script matrix class Matrix, built into the
// Lua block plug-in, whose matrix blocks open it on their own states. The
// global CvxMatrixXd names the class too.
%module UtilMatrix
%include "common.i"

%{
#include "Weft/Blocks/Lua/MatrixObjects.h"

#include <mutex>
%}

%include "matrixclass.i"

%luacode {
	CvxMatrixXd = UtilMatrix.Matrix
}

%{
namespace Weft
{
namespace Blocks
{
namespace Lua
{
namespace MatrixObjects
{

swig_type_info* open(lua_State* state)
{
    static std::mutex opening;
    std::lock_guard<std::mutex> lock(opening);
    luaopen_UtilMatrix(state);
    lua_pop(state, 1);
    swig_module_info* module = SWIG_GetModule(state);
    return SWIG_TypeQueryModule(module, module, "Util::Matrix::Matrix *");
}

void pushOwned(lua_State* state, Util::Matrix::Matrix* matrix, swig_type_info* type)
{
    SWIG_NewPointerObj(state, matrix, type, 1);
}

const Util::Matrix::Matrix* toMatrix(lua_State* state, int index, swig_type_info* type)
{
    void* pointer = nullptr;
    if (!Util::Scripting::isTypedPointer(state, index) ||
        !SWIG_IsOK(SWIG_ConvertPtr(state, index, &pointer, type, 0)))
        return nullptr;
    return static_cast<const Util::Matrix::Matrix*>(pointer);
}

} // namespace MatrixObjects
} // namespace Lua
} // namespace Blocks
} // namespace Weft
%}

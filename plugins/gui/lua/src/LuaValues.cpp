/*
 * Translates between script values and the Lua stack in both directions: push() chooses by the
 * kind of the script value and leaves one Lua value on top, read() chooses by the Lua type and
 * builds a script value. Matrix contents are copied each way, so the two sides share no storage.
 * The round trip does not keep every kind: an integer 5 comes back as the double 5.0, and an empty
 * array as the same value that nil gives.
 */
#include "LuaValues.h"
#include "LuaBinding.h"
#include "LuaSupport.h"

#include "Util/Matrix/Matrix.h"

#include <Poco/Exception.h>

#include <algorithm>
#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace Util
{
namespace Scripting
{
namespace LuaValues
{

const char* const MatrixTypeName = "Util::Matrix::Matrix *";

namespace
{

// Lua's table functions take int sizes and keys, so a larger count is refused before the cast
// could narrow it to a wrong number.
int checkedCount(std::size_t count)
{
    if (count > std::size_t(INT_MAX))
        throw Poco::RangeException("Too many elements for a Lua table: " + std::to_string(count));
    return int(count);
}

template <class T, class Push>
void pushArray(lua_State* state, const std::vector<T>& elements, Push pushElement)
{
    const int count = checkedCount(elements.size());
    lua_createtable(state, count, 0);
    for (int i = 0; i < count; ++i)
    {
        pushElement(state, elements[std::size_t(i)]);
        // Pops the element, which leaves the table on top again for the next turn. Lua arrays
        // start at 1, so elements[0] lands at key 1.
        lua_rawseti(state, -2, i + 1);
    }
}

void pushMatrix(lua_State* state, const ScriptMatrix& value, const MatrixType& matrixType)
{
    swig_type_info* type = matrixType();
    if (!type)
        throw Poco::RuntimeException(std::string("Matrix type '") + MatrixTypeName +
                                     "' is not wrapped for Lua script engine");
    const int rows = checkedCount(value.rows());
    const int cols = checkedCount(value.cols());
    // Held here until Lua has taken the object over, so that an exception on the way frees it.
    std::unique_ptr<Util::Matrix::Matrix> matrix(new Util::Matrix::Matrix(rows, cols));
    if (matrix->size() > 0)
    {
        for (int r = 0; r < rows; ++r)
        {
            // Source rows lie directly one after another, target rows rowStride() apart: with 3
            // columns and a stride of 4, row 1 goes from offset 3 to offset 4.
            const double* source = value.data() + std::size_t(r) * std::size_t(cols);
            std::copy(source, source + cols,
                      matrix->data() + std::ptrdiff_t(r) * matrix->rowStride());
        }
    }
    // From here the garbage collector owns the matrix.
    LuaBinding::pushObject(state, matrix.get(), type, true);
    // Given up only after the push has returned; without this the matrix would be deleted here and
    // again by the collector.
    matrix.release();
}

ScriptValue readMatrix(const Util::Matrix::Matrix& matrix)
{
    const unsigned rows = unsigned(std::max(0, matrix.rows()));
    const unsigned cols = unsigned(std::max(0, matrix.cols()));
    ScriptMatrix result(rows, cols);
    if (rows != 0 && cols != 0)
    {
        double* target = result.data();
        for (unsigned r = 0; r < rows; ++r)
        {
            const double* source = matrix.data() + std::ptrdiff_t(r) * matrix.rowStride();
            std::copy(source, source + cols, target + std::size_t(r) * cols);
        }
    }
    return ScriptValue(result);
}

ScriptValue readArray(lua_State* state, int index)
{
    // Keys outside 1 to the length are ignored: {x = 1} has length 0 and gives the empty value.
    const std::size_t count = lua_objlen(state, index);
    if (count == 0)
        return ScriptValue();
    // The throws below leave an element on the stack, which the guard drops.
    LuaSupport::StackGuard guard(state);
    int kind = LUA_TNIL;
    std::vector<double> numbers;
    std::vector<std::string> strings;
    for (std::size_t i = 1; i <= count; ++i)
    {
        lua_rawgeti(state, index, int(i));
        const int type = lua_type(state, -1);
        // The first element fixes the kind: {1, 'a'} fails at the second one. A hole within the
        // length reads as nil and fails too.
        if (i == 1)
            kind = type;
        if (type != kind)
            throw Poco::DataFormatException("Cannot convert a not homogeneous array from lua");
        if (type == LUA_TNUMBER)
            numbers.push_back(lua_tonumber(state, -1));
        else if (type == LUA_TSTRING)
            strings.push_back(LuaSupport::toString(state, -1));
        else
            throw Poco::DataFormatException("Unsupported type of array from lua");
        lua_pop(state, 1);
    }
    return kind == LUA_TNUMBER ? ScriptValue(numbers) : ScriptValue(strings);
}

} // namespace

void push(lua_State* state, const ScriptValue& value, const MatrixType& matrixType)
{
    switch (value.type())
    {
    case ScriptValue::Void:
        lua_pushnil(state);
        return;
    case ScriptValue::String:
    {
        const std::string& text = value.getString();
        // The explicit length keeps zero bytes inside the text.
        lua_pushlstring(state, text.data(), text.size());
        return;
    }
    case ScriptValue::Boolean:
        lua_pushboolean(state, value.getBool() ? 1 : 0);
        return;
    case ScriptValue::Integer:
        lua_pushnumber(state, lua_Number(value.getInt()));
        return;
    case ScriptValue::Double:
        lua_pushnumber(state, value.getDouble());
        return;
    case ScriptValue::MatrixDouble:
        pushMatrix(state, value.getMatrix(), matrixType);
        return;
    case ScriptValue::ArrayInteger:
        pushArray(state, value.getArrayInt(),
                  [](lua_State* s, int element) { lua_pushnumber(s, lua_Number(element)); });
        return;
    case ScriptValue::ArrayDouble:
        pushArray(state, value.getArrayDouble(),
                  [](lua_State* s, double element) { lua_pushnumber(s, element); });
        return;
    case ScriptValue::ArrayString:
        pushArray(state, value.getArrayString(),
                  [](lua_State* s, const std::string& element)
                  { lua_pushlstring(s, element.data(), element.size()); });
        return;
    }
    throw Poco::DataFormatException("Cannot convert a value of kind " +
                                    std::to_string(int(value.type())) + " to lua");
}

ScriptValue read(lua_State* state, int index, const MatrixType& matrixType)
{
    // Counts a negative index from the bottom instead, so it keeps naming the same slot if
    // something is pushed: with 3 values, -1 becomes 3. Pseudo-indices are left alone.
    if (index < 0 && index > LUA_REGISTRYINDEX)
        index = lua_gettop(state) + index + 1;
    // Tells the stored type without conversion, so the string '12' stays a string.
    const int type = lua_type(state, index);
    switch (type)
    {
    case LUA_TNIL:
        return ScriptValue();
    case LUA_TBOOLEAN:
        return ScriptValue(lua_toboolean(state, index) != 0);
    case LUA_TNUMBER:
        return ScriptValue(double(lua_tonumber(state, index)));
    case LUA_TSTRING:
        return ScriptValue(LuaSupport::toString(state, index));
    case LUA_TTABLE:
        return readArray(state, index);
    case LUA_TUSERDATA:
        if (swig_type_info* matrix = matrixType())
        {
            // Userdata that is no matrix gives null here and ends in the exception below.
            if (void* object = LuaBinding::toObject(state, index, matrix))
                return readMatrix(*static_cast<const Util::Matrix::Matrix*>(object));
        }
        break;
    default:
        break;
    }
    throw Poco::DataFormatException(std::string("Cannot convert a '") + lua_typename(state, type) +
                                    "' value");
}

} // namespace LuaValues
} // namespace Scripting
} // namespace Util

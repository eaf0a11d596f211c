// The engine's pin matrix (CvxMatrixXd, row-major doubles) as plain numbers:
// a result is three values (rows, columns, a table of the elements row after
// row); a parameter is rows, columns and a Bindings::MatrixValues read from a
// table (entries 1..#t without metamethods, a non-number counting as 0; any
// other value reads as no values), turned into a matrix by toMatrix.
//
//   void setData(unsigned int rows, unsigned int cols, const Bindings::MatrixValues& values)
//   { $self->setData(Bindings::toMatrix(rows, cols, values)); }
%include "matrixvalues.i"

%{
namespace Bindings
{

inline void readMatrixValues(lua_State* L, int index, MatrixValues& values)
{
    values.clear();
    if (!lua_istable(L, index))
        return;
    const std::size_t count = lua_objlen(L, index);
    values.reserve(count);
    for (std::size_t i = 1; i <= count; ++i)
    {
        lua_rawgeti(L, index, static_cast<int>(i));
        values.push_back(lua_isnumber(L, -1) ? lua_tonumber(L, -1) : 0.0);
        lua_pop(L, 1);
    }
}

inline void pushMatrix(lua_State* L, const CvxMatrixXd& matrix)
{
    lua_pushnumber(L, static_cast<lua_Number>(matrix.rows()));
    lua_pushnumber(L, static_cast<lua_Number>(matrix.cols()));
    lua_createtable(L, static_cast<int>(matrix.size()), 0);
    for (Eigen::Index i = 0; i < matrix.size(); ++i)
    {
        lua_pushnumber(L, matrix.data()[i]);
        lua_rawseti(L, -2, static_cast<int>(i + 1));
    }
}

} // namespace Bindings
%}

%typemap(in) const Bindings::MatrixValues& (Bindings::MatrixValues values)
%{
    Bindings::readMatrixValues(L, $input, values);
    $1 = &values;
%}

%typemap(out) CvxMatrixXd
%{ Bindings::pushMatrix(L, $1); SWIG_arg += 3; %}
%typemap(out) CvxMatrixXd&, const CvxMatrixXd&
%{ Bindings::pushMatrix(L, *$1); SWIG_arg += 3; %}

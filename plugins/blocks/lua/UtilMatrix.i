// The Lua module UtilMatrix: the script matrix class Matrix, built into the
// Lua block plug-in, whose matrix blocks open it on their own states. The
// global CvxMatrixXd names the class too.
%module UtilMatrix
%include "common.i"

%{
#include "Util/Matrix/Matrix.h"
#include "Weft/Blocks/Lua/MatrixObjects.h"

#include <mutex>
%}

namespace Util
{
namespace Matrix
{

// Constructors, views and new matrices come back owned by the script;
// members that return the same object give an extra handle on it. The left
// operand of an operator must be the matrix.
class Matrix
{
public:
    Matrix();
    Matrix(int rows, int cols);
    Matrix(int rows);
    Matrix(const Matrix& other);
    ~Matrix();

    int rows() const;
    int cols() const;
    int size() const;
    double get(int r, int c) const;
    void set(int r, int c, double value);
    Matrix block(int r0, int c0, int nr, int nc) const;
    Matrix row(int i, int n) const;
    Matrix row(int i) const;
    Matrix col(int j, int n) const;
    Matrix col(int j) const;
    Matrix& assign(const Matrix& other);
    Matrix clone() const;
    Matrix& setConstant(double value);
    Matrix& setZero();
    Matrix& setOnes();
    Matrix& setIdentity();
    Matrix& setRandom();
    double squaredNorm() const;
    double norm() const;
    double trace() const;
    double determinant() const;
    void normalize();
    Matrix normalized() const;
    Matrix transpose() const;
    void transposeInPlace();
    Matrix inverse() const;
    void inverseInPlace();
    Matrix operator-() const;
    Matrix operator+(const Matrix& other) const;
    Matrix operator-(const Matrix& other) const;
    Matrix operator*(const Matrix& other) const;
    Matrix operator*(double factor) const;
    Matrix operator/(double divisor) const;
};

} // namespace Matrix
} // namespace Util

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

// The script matrix class (Util::Matrix::Matrix): a window on shared
// row-major storage. Constructors, views and new matrices come back owned by
// the script; members that return the same object give an extra handle on it.
// The left operand of an operator must be the matrix.
%{
#include "Util/Matrix/Matrix.h"
%}

namespace Util
{
namespace Matrix
{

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

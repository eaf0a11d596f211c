// The matrix scripts work on: a rectangular window on reference-counted,
// row-major storage. Views share the storage, so writes through one are seen
// through the others; operations that make a new matrix give it fresh storage.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Poco/SharedPtr.h>

namespace Util
{
namespace Matrix
{

class Matrix
{
public:
    // An empty matrix (fresh 0 x 0 storage).
    Matrix();
    // Fresh storage of rows x cols elements whose values are not set when both
    // are 1 or more, an empty matrix otherwise. Raises std::bad_alloc for a
    // size whose element count overflows.
    explicit Matrix(int rows, int cols = 0);
    // A view of exactly other's window.
    Matrix(const Matrix& other) = default;
    // Refers to other's storage and window, as assign does.
    Matrix& operator=(const Matrix& other) = default;

    int rows() const { return _rows; }
    int cols() const { return _cols; }
    int size() const { return _rows * _cols; }

    // Element (r, c) of the window; NaN outside it.
    double get(int r, int c) const;
    // Stores value at (r, c); nothing outside the window.
    void set(int r, int c, double value);

    // Views. Positions count from the storage's first row and column, not from
    // this window; counts are cut at the storage's end.
    Matrix block(int r0, int c0, int nr, int nc) const;
    Matrix row(int i, int n = 1) const;
    Matrix col(int j, int n = 1) const;

    // Refers to other's storage and window; no values are copied.
    Matrix& assign(const Matrix& other);
    // A new matrix holding a copy of the window.
    Matrix clone() const;

    Matrix& setConstant(double value);
    Matrix& setZero();
    Matrix& setOnes();
    Matrix& setIdentity();
    // Each element uniform in -1 to 1, from the runtime's rand().
    Matrix& setRandom();

    // Scalar results are NaN for a window without elements.
    double squaredNorm() const;
    double norm() const;
    double trace() const;
    // Raises Poco::InvalidArgumentException for a window that is not square.
    double determinant() const;

    void normalize();
    Matrix normalized() const;
    Matrix transpose() const;
    // Raises Poco::InvalidArgumentException for a window that is not square.
    void transposeInPlace();
    Matrix inverse() const;
    // Re-points this object at a new matrix holding the inverse; the old
    // storage and its other views keep their values.
    void inverseInPlace();

    // A new matrix each; an empty one when this window has no element.
    // Mismatched sizes raise Poco::InvalidArgumentException.
    Matrix operator-() const;
    Matrix operator+(const Matrix& other) const;
    Matrix operator-(const Matrix& other) const;
    Matrix operator*(const Matrix& other) const;
    Matrix operator*(double factor) const;
    Matrix operator/(double divisor) const;

    // Raw access for code that copies whole windows: the window's first
    // element and the distance between two of its rows, in elements. Only
    // meaningful when size() is not 0.
    const double* data() const;
    double* data();
    int rowStride() const;

    // Conversions with the engine's pin matrix: a new matrix holding the given
    // values, and a copy of this window's values (0 x 0 when it has none).
    static Matrix fromValues(const CvxMatrixXd& values);
    CvxMatrixXd values() const;

private:
    using Storage = Poco::SharedPtr<CvxMatrixXd>;
    using Window = Eigen::Block<CvxMatrixXd>;
    using ConstWindow = Eigen::Block<const CvxMatrixXd>;

    Matrix(const Storage& storage, int row, int col, int rows, int cols);

    bool isEmpty() const { return _rows <= 0 || _cols <= 0; }
    bool contains(int r, int c) const { return r >= 0 && r < _rows && c >= 0 && c < _cols; }
    void checkSquare(const char* operation) const;
    void checkSameSize(const Matrix& other, const char* operation) const;
    ConstWindow window() const;
    Window window();

    Storage _storage;
    int _row;
    int _col;
    int _rows;
    int _cols;
};

} // namespace Matrix
} // namespace Util

#include "Util/Matrix/Matrix.h"

#include <Poco/Exception.h>

#include <Eigen/LU>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <new>
#include <string>

namespace Util
{
namespace Matrix
{

namespace
{

// Largest element count a fresh matrix may have.
const std::int64_t MaxElements = (std::int64_t(1) << 29) - 1;

const double NaN = std::numeric_limits<double>::quiet_NaN();

std::string shape(int rows, int cols)
{
    return std::to_string(rows) + " x " + std::to_string(cols);
}

// A count cut so that start + count stays within total; never below 0.
int clampCount(int start, int count, Eigen::Index total)
{
    const std::int64_t end = std::int64_t(start) + count;
    std::int64_t clamped = count;
    if (end > total)
        clamped = std::int64_t(total) - start;
    return int(std::max<std::int64_t>(0, clamped));
}

} // namespace

Matrix::Matrix() : _storage(new CvxMatrixXd()), _row(0), _col(0), _rows(0), _cols(0) {}

Matrix::Matrix(int rows, int cols) : Matrix()
{
    if (rows < 1 || cols < 1)
        return;
    if (std::int64_t(rows) * cols > MaxElements)
        throw std::bad_alloc();
    _storage = new CvxMatrixXd(rows, cols);
    _rows = rows;
    _cols = cols;
}

Matrix::Matrix(const Storage& storage, int row, int col, int rows, int cols)
    : _storage(storage), _row(row), _col(col), _rows(rows), _cols(cols)
{
}

double Matrix::get(int r, int c) const
{
    if (!contains(r, c))
        return NaN;
    return (*_storage)(_row + r, _col + c);
}

void Matrix::set(int r, int c, double value)
{
    if (contains(r, c))
        (*_storage)(_row + r, _col + c) = value;
}

Matrix Matrix::block(int r0, int c0, int nr, int nc) const
{
    r0 = std::max(0, r0);
    c0 = std::max(0, c0);
    return Matrix(_storage, r0, c0, clampCount(r0, nr, _storage->rows()),
                  clampCount(c0, nc, _storage->cols()));
}

Matrix Matrix::row(int i, int n) const
{
    return block(i, 0, n, _cols);
}

Matrix Matrix::col(int j, int n) const
{
    return block(0, j, _rows, n);
}

Matrix& Matrix::assign(const Matrix& other)
{
    *this = other;
    return *this;
}

Matrix Matrix::clone() const
{
    if (isEmpty())
        return Matrix();
    return fromValues(window());
}

Matrix& Matrix::setConstant(double value)
{
    if (!isEmpty())
        window().setConstant(value);
    return *this;
}

Matrix& Matrix::setZero()
{
    return setConstant(0.0);
}

Matrix& Matrix::setOnes()
{
    return setConstant(1.0);
}

Matrix& Matrix::setIdentity()
{
    if (!isEmpty())
        window().setIdentity();
    return *this;
}

Matrix& Matrix::setRandom()
{
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _cols; ++c)
            (*_storage)(_row + r, _col + c) = -1.0 + 2.0 * std::rand() / RAND_MAX;
    return *this;
}

double Matrix::squaredNorm() const
{
    return isEmpty() ? NaN : window().squaredNorm();
}

double Matrix::norm() const
{
    return std::sqrt(squaredNorm());
}

double Matrix::trace() const
{
    return isEmpty() ? NaN : window().diagonal().sum();
}

double Matrix::determinant() const
{
    if (isEmpty())
        return NaN;
    checkSquare("take the determinant of");
    return window().determinant();
}

void Matrix::normalize()
{
    if (!isEmpty())
        window() /= norm();
}

Matrix Matrix::normalized() const
{
    if (isEmpty())
        return Matrix();
    return fromValues(window() / norm());
}

Matrix Matrix::transpose() const
{
    if (isEmpty())
        return Matrix();
    return fromValues(window().transpose());
}

void Matrix::transposeInPlace()
{
    if (isEmpty())
        return;
    checkSquare("transpose in place");
    window().transposeInPlace();
}

Matrix Matrix::inverse() const
{
    if (isEmpty())
        return Matrix();
    checkSquare("invert");
    return fromValues(window().inverse());
}

void Matrix::inverseInPlace()
{
    if (!isEmpty())
        *this = inverse();
}

Matrix Matrix::operator-() const
{
    if (isEmpty())
        return Matrix();
    return fromValues(-window());
}

Matrix Matrix::operator+(const Matrix& other) const
{
    if (isEmpty())
        return Matrix();
    checkSameSize(other, "add");
    return fromValues(window() + other.window());
}

Matrix Matrix::operator-(const Matrix& other) const
{
    if (isEmpty())
        return Matrix();
    checkSameSize(other, "subtract");
    return fromValues(window() - other.window());
}

Matrix Matrix::operator*(const Matrix& other) const
{
    if (isEmpty())
        return Matrix();
    if (_cols != other._rows)
        throw Poco::InvalidArgumentException("Cannot multiply a " + shape(_rows, _cols) +
                                             " matrix by a " + shape(other._rows, other._cols) +
                                             " matrix");
    if (other.isEmpty())
        return Matrix();
    // The product may be far larger than both factors: size it (and refuse
    // it) before anything is computed.
    Matrix result(_rows, other._cols);
    result.window().noalias() = window() * other.window();
    return result;
}

Matrix Matrix::operator*(double factor) const
{
    if (isEmpty())
        return Matrix();
    return fromValues(window() * factor);
}

Matrix Matrix::operator/(double divisor) const
{
    if (isEmpty())
        return Matrix();
    return fromValues(window() / divisor);
}

const double* Matrix::data() const
{
    return _storage->data() + std::ptrdiff_t(_row) * _storage->cols() + _col;
}

double* Matrix::data()
{
    return _storage->data() + std::ptrdiff_t(_row) * _storage->cols() + _col;
}

int Matrix::rowStride() const
{
    return int(_storage->cols());
}

void Matrix::checkSquare(const char* operation) const
{
    if (_rows != _cols)
        throw Poco::InvalidArgumentException(std::string("Cannot ") + operation + " a " +
                                             shape(_rows, _cols) + " matrix");
}

void Matrix::checkSameSize(const Matrix& other, const char* operation) const
{
    if (_rows != other._rows || _cols != other._cols)
        throw Poco::InvalidArgumentException(std::string("Cannot ") + operation + " a " +
                                             shape(_rows, _cols) + " matrix and a " +
                                             shape(other._rows, other._cols) + " matrix");
}

Matrix::ConstWindow Matrix::window() const
{
    const CvxMatrixXd& storage = *_storage;
    return storage.block(_row, _col, _rows, _cols);
}

Matrix::Window Matrix::window()
{
    return _storage->block(_row, _col, _rows, _cols);
}

Matrix Matrix::fromValues(const CvxMatrixXd& values)
{
    Matrix result(int(values.rows()), int(values.cols()));
    if (!result.isEmpty())
        result.window() = values;
    return result;
}

CvxMatrixXd Matrix::values() const
{
    if (isEmpty())
        return CvxMatrixXd();
    return window();
}

} // namespace Matrix
} // namespace Util

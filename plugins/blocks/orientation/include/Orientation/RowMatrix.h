// Work arrays of the attitude estimator: row-pointer matrices over one
// zero-filled block of doubles, and plain vectors. The estimator and its
// models index them as m[row][col] and never reallocate while stepping.
#pragma once

#include <memory>

// rows pointers, the first to a zero-filled block of rows * cols doubles, row
// i at block + i * cols; std::bad_alloc when the request overflows. Free with
// freeRowMatrix (or let a RowMatrix own it).
double** allocRowMatrix(unsigned rows, unsigned cols);
// Frees the block through the first row pointer, then the pointer array.
void freeRowMatrix(double** matrix) noexcept;

// n zero-filled doubles; std::bad_alloc when n * 8 overflows.
double* allocVector(unsigned n);

// Owns one row-pointer matrix.
class RowMatrix
{
public:
    RowMatrix() = default;
    RowMatrix(unsigned rows, unsigned cols) : _rows(allocRowMatrix(rows, cols)) {}
    RowMatrix(RowMatrix&& other) noexcept : _rows(other._rows) { other._rows = nullptr; }
    RowMatrix& operator=(RowMatrix&& other) noexcept;
    RowMatrix(const RowMatrix&) = delete;
    RowMatrix& operator=(const RowMatrix&) = delete;
    ~RowMatrix() { freeRowMatrix(_rows); }

    double** get() const { return _rows; }
    double* operator[](unsigned row) const { return _rows[row]; }

private:
    double** _rows = nullptr;
};

// Owns a vector from allocVector.
using VectorPtr = std::unique_ptr<double[]>;
inline VectorPtr makeVector(unsigned n)
{
    return VectorPtr(allocVector(n));
}

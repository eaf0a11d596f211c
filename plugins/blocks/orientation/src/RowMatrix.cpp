/*
 * Builds zero-filled matrices as one contiguous block of doubles with an array of row pointers
 * into it, and throws std::bad_alloc when the size would overflow.
 */
#include "Orientation/RowMatrix.h"

#include <cstddef>
#include <new>

namespace
{

std::size_t doublesFor(unsigned rows, unsigned cols)
{
    std::size_t count = 0, bytes = 0;
    if (__builtin_mul_overflow(static_cast<std::size_t>(rows), static_cast<std::size_t>(cols),
                               &count) ||
        __builtin_mul_overflow(count, sizeof(double), &bytes))
        throw std::bad_alloc();
    return count;
}

} // namespace

double** allocRowMatrix(unsigned rows, unsigned cols)
{
    const std::size_t count = doublesFor(rows, cols);
    // One pointer at least, so that the block always has its first row to be freed through.
    std::unique_ptr<double*[]> pointers(new double*[rows ? rows : 1]);
    // If this allocation throws, the unique_ptr still frees the row pointers.
    double* block = new double[count]();
    for (unsigned i = 0; i < (rows ? rows : 1); ++i)
        pointers[i] = block + static_cast<std::size_t>(i) * cols;
    return pointers.release();
}

void freeRowMatrix(double** matrix) noexcept
{
    if (!matrix)
        return;
    // The block is freed through row 0, so callers must not reorder or replace the row pointers.
    delete[] matrix[0];
    delete[] matrix;
}

double* allocVector(unsigned n)
{
    return new double[doublesFor(n, 1)]();
}

RowMatrix& RowMatrix::operator=(RowMatrix&& other) noexcept
{
    // Without this test a self-move would free the matrix and leave a null pointer.
    if (this != &other)
    {
        freeRowMatrix(_rows);
        _rows = other._rows;
        other._rows = nullptr;
    }
    return *this;
}

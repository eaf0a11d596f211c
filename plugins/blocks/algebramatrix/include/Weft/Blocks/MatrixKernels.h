// Single-precision matrix kernels of the embeddable matrix blocks: plain
// functions over caller-owned row-major float arrays that never allocate.
// Each returns a status (0 = success) and sets *ready to 1 when the result
// array holds a result, 0 otherwise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace Weft
{
namespace Blocks
{

// Largest sizes the determinant and the inverse accept.
constexpr std::ptrdiff_t MaxDeterminantSize = 12;
constexpr std::ptrdiff_t MaxInverseSize = 13;

// Statuses of the kernels.
enum MatrixKernelStatus : std::uint8_t
{
    MatrixOk = 0,
    MatrixNotSquare = 1,
    MatrixTooLarge = 2,
    MatrixSingular = 3
};

// What matrix_inverse works in: a scratch of at least n x n floats for an
// n x n input.
struct MatrixInverseContext
{
    float* scratch = nullptr;
};

// 1 when rows != cols, 2 when rows > 12.
std::uint8_t matrix_determinant(const float* a, std::ptrdiff_t rows, std::ptrdiff_t cols,
                                float* result, std::uint8_t* ready);
void matrix_inverse_init(MatrixInverseContext* context, float* scratch);
// 1 when rows != cols, 2 when rows > 13, 3 when the matrix is singular (a
// pivot, or the determinant for n <= 3, is exactly 0). result is n x n.
std::uint8_t matrix_inverse(const MatrixInverseContext* context, const float* a,
                            std::ptrdiff_t rows, std::ptrdiff_t cols, float* result,
                            std::uint8_t* ready);
// a is rA x cA, b is cA x cB, result rA x cB; dimensions are not checked.
std::uint8_t matrix_mult(const float* a, std::ptrdiff_t rA, std::ptrdiff_t cA, const float* b,
                         std::ptrdiff_t cB, float* result, std::uint8_t* ready);
std::uint8_t matrix_dot_product(const float* a, std::ptrdiff_t n, const float* b, float* result,
                                std::uint8_t* ready);
// 1 when rows != cols.
std::uint8_t matrix_trace(const float* a, std::ptrdiff_t rows, std::ptrdiff_t cols, float* result,
                          std::uint8_t* ready);
// result is cols x rows.
std::uint8_t matrix_transpose(const float* a, std::ptrdiff_t rows, std::ptrdiff_t cols,
                              float* result, std::uint8_t* ready);

} // namespace Blocks
} // namespace Weft

/* Single-precision matrix blocks of generated flows, shared with the desktop
 * blocks: plain functions over caller-owned row-major float arrays that never
 * allocate. Each returns a status (0 = success) and sets *ready to 1 when the
 * result array holds a result, 0 otherwise. C99. */
#ifndef VLTN_BLOCKS_MATRIX_H
#define VLTN_BLOCKS_MATRIX_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

/* Largest sizes the determinant and the inverse accept. */
#define VLTN_MATRIX_MAX_DETERMINANT 12
#define VLTN_MATRIX_MAX_INVERSE 13

    /* Statuses of the kernels. */
    enum MatrixKernelStatus
    {
        MatrixOk = 0,
        MatrixNotSquare = 1,
        MatrixTooLarge = 2,
        MatrixSingular = 3
    };

    /* What matrix_inverse works in: a scratch of at least n x n floats for an
     * n x n input. */
    typedef struct MatrixInverseContext
    {
        float* scratch;
    } MatrixInverseContext;

    /* 1 when rows != cols, 2 when rows > 12. */
    uint8_t matrix_determinant(const float* a, ptrdiff_t rows, ptrdiff_t cols, float* result,
                               uint8_t* ready);
    void matrix_inverse_init(MatrixInverseContext* context, float* scratch);
    /* 1 when rows != cols, 2 when rows > 13, 3 when the matrix is singular (a
     * pivot, or the determinant for n <= 3, is exactly 0). result is n x n. */
    uint8_t matrix_inverse(const MatrixInverseContext* context, const float* a, ptrdiff_t rows,
                           ptrdiff_t cols, float* result, uint8_t* ready);
    /* a is rA x cA, b is cA x cB, result rA x cB; dimensions are not checked. */
    uint8_t matrix_mult(const float* a, ptrdiff_t rA, ptrdiff_t cA, const float* b, ptrdiff_t cB,
                        float* result, uint8_t* ready);
    uint8_t matrix_dot_product(const float* a, ptrdiff_t n, const float* b, float* result,
                               uint8_t* ready);
    /* 1 when rows != cols. */
    uint8_t matrix_trace(const float* a, ptrdiff_t rows, ptrdiff_t cols, float* result,
                         uint8_t* ready);
    /* result is cols x rows. */
    uint8_t matrix_transpose(const float* a, ptrdiff_t rows, ptrdiff_t cols, float* result,
                             uint8_t* ready);

#ifdef __cplusplus
}
#endif

#endif

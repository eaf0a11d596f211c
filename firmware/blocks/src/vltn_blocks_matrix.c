/*
 * Dense linear algebra on row-major float arrays. Determinant and inverse use cofactor formulas up
 * to 3 by 3 and elimination with partial pivoting above that, where both share pivotRow and
 * swapRows. Elimination destroys its matrix, so it runs on a copy: a stack array for the
 * determinant, the context's scratch for the inverse. matrix_inverse_init must therefore come
 * before matrix_inverse, and two inversions must not use one scratch at the same time.
 */
#include "vltn_blocks_matrix.h"

#include <math.h>

typedef ptrdiff_t Index;

// The empty matrix has determinant 1, which the 1 by 1 inverse relies on: for a = {4} the minor is
// empty, the cofactor is 1, d is 4 and the result is 0.25.
static float smallDeterminant(const float* a, Index n)
{
    switch (n)
    {
    case 0:
        return 1.0f;
    case 1:
        return a[0];
    case 2:
        return a[3] * a[0] - a[2] * a[1];
    default:
        return (a[8] * a[4] - a[7] * a[5]) * a[0] - (a[8] * a[3] - a[6] * a[5]) * a[1] +
               (a[3] * a[7] - a[4] * a[6]) * a[2];
    }
}

// Row with the largest magnitude in column k from row k down.
static Index pivotRow(const float* m, Index n, Index k)
{
    Index pivot = k;
    float largest = fabsf(m[k * n + k]);
    for (Index i = k + 1; i < n; ++i)
    {
        const float magnitude = fabsf(m[i * n + k]);
        // The strict comparison keeps the topmost row on a tie, which avoids a needless swap.
        if (magnitude > largest)
        {
            largest = magnitude;
            pivot = i;
        }
    }
    return pivot;
}

static void swapFloats(float* a, float* b)
{
    const float t = *a;
    *a = *b;
    *b = t;
}

static void swapRows(float* m, Index n, Index i, Index j)
{
    for (Index c = 0; c < n; ++c)
        swapFloats(&m[i * n + c], &m[j * n + c]);
}

// Elimination with partial pivoting on m, which it overwrites: a cost of n^3
// where the expansion along a row grows like n!.
static float eliminationDeterminant(float* m, Index n)
{
    float det = 1.0f;
    for (Index k = 0; k < n; ++k)
    {
        const Index pivot = pivotRow(m, n, k);
        // The pivot has the largest magnitude, so a zero here means the whole rest of the column
        // is zero and the determinant is 0.
        if (m[pivot * n + k] == 0.0f)
            return 0.0f;
        if (pivot != k)
        {
            swapRows(m, n, pivot, k);
            // Each exchange of two rows flips the sign of the determinant.
            det = -det;
        }
        const float p = m[k * n + k];
        det *= p;
        for (Index i = k + 1; i < n; ++i)
        {
            const float factor = m[i * n + k] / p;
            // Column k below the pivot is not cleared, because later steps read only columns to
            // its right.
            for (Index c = k + 1; c < n; ++c)
                m[i * n + c] -= factor * m[k * n + c];
        }
    }
    return det;
}

// Adjugate over the determinant, for n <= 3; minor holds (n - 1)^2 floats.
static uint8_t cofactorInverse(float* minor, const float* a, Index n, float* result)
{
    for (Index i = 0; i < n; ++i)
    {
        for (Index j = 0; j < n; ++j)
        {
            // Dropping row j and column i gives the minor of a[j][i], so its signed determinant is
            // stored at the same place in result.
            float* out = minor;
            for (Index r = 0; r < n; ++r)
                for (Index c = 0; c < n; ++c)
                    if (r != j && c != i)
                        *out++ = a[r * n + c];
            const float sign = ((i + j) % 2 == 0) ? 1.0f : -1.0f;
            result[j * n + i] = sign * smallDeterminant(minor, n - 1);
        }
    }
    // Expansion along row 0 reuses the cofactors just stored there. It has to come before the
    // transposition below, which moves them.
    float d = 0.0f;
    for (Index k = 0; k < n; ++k)
        d = d + result[k] * a[k];
    // Only an exact zero counts as singular; result then already holds cofactors, but ready stays
    // 0.
    if (d == 0.0f)
        return MatrixSingular;
    // Transposing the cofactor matrix in place gives the adjugate.
    for (Index i = 0; i < n; ++i)
        for (Index j = i + 1; j < n; ++j)
            swapFloats(&result[i * n + j], &result[j * n + i]);
    for (Index k = 0; k < n * n; ++k)
        result[k] /= d;
    return MatrixOk;
}

// Gauss-Jordan with partial pivoting: m (a copy of the input) is reduced to
// the identity while result, starting as the identity, becomes the inverse.
static uint8_t eliminationInverse(float* m, Index n, float* result)
{
    for (Index k = 0; k < n * n; ++k)
        result[k] = 0.0f;
    for (Index k = 0; k < n; ++k)
        result[k * n + k] = 1.0f;
    for (Index k = 0; k < n; ++k)
    {
        const Index pivot = pivotRow(m, n, k);
        if (m[pivot * n + k] == 0.0f)
            return MatrixSingular;
        if (pivot != k)
        {
            swapRows(m, n, pivot, k);
            // Both matrices must go through the same row operations, or result would not end as
            // the inverse.
            swapRows(result, n, pivot, k);
        }
        // The pivot is copied because the loop overwrites it with 1 at c == k while later columns
        // still need it.
        const float p = m[k * n + k];
        for (Index c = 0; c < n; ++c)
        {
            m[k * n + c] /= p;
            result[k * n + c] /= p;
        }
        for (Index i = 0; i < n; ++i)
        {
            if (i == k)
                continue;
            // Copied for the same reason: m[i * n + k] becomes zero in the middle of the loop.
            const float factor = m[i * n + k];
            for (Index c = 0; c < n; ++c)
            {
                m[i * n + c] -= factor * m[k * n + c];
                result[i * n + c] -= factor * result[k * n + c];
            }
        }
    }
    return MatrixOk;
}

uint8_t matrix_determinant(const float* a, Index rows, Index cols, float* result, uint8_t* ready)
{
    *ready = 0;
    if (rows != cols)
        return MatrixNotSquare;
    if (rows > VLTN_MATRIX_MAX_DETERMINANT)
        return MatrixTooLarge;
    if (rows <= 3)
        *result = smallDeterminant(a, rows);
    else
    {
        float work[VLTN_MATRIX_MAX_DETERMINANT * VLTN_MATRIX_MAX_DETERMINANT];
        for (Index k = 0; k < rows * rows; ++k)
            work[k] = a[k];
        *result = eliminationDeterminant(work, rows);
    }
    *ready = 1;
    return MatrixOk;
}

void matrix_inverse_init(MatrixInverseContext* context, float* scratch)
{
    context->scratch = scratch;
}

uint8_t matrix_inverse(const MatrixInverseContext* context, const float* a, Index rows, Index cols,
                       float* result, uint8_t* ready)
{
    *ready = 0;
    if (rows != cols)
        return MatrixNotSquare;
    if (rows > VLTN_MATRIX_MAX_INVERSE)
        return MatrixTooLarge;
    uint8_t status;
    // The scratch needs (rows - 1)^2 floats on the cofactor path and rows^2 on the elimination
    // path.
    if (rows <= 3)
        status = cofactorInverse(context->scratch, a, rows, result);
    else
    {
        for (Index k = 0; k < rows * rows; ++k)
            context->scratch[k] = a[k];
        status = eliminationInverse(context->scratch, rows, result);
    }
    if (status == MatrixOk)
        *ready = 1;
    return status;
}

// The product is rA by cB, and b must have cA rows. Elements are written while the inputs are
// still being read, so result must not overlap a or b.
uint8_t matrix_mult(const float* a, Index rA, Index cA, const float* b, Index cB, float* result,
                    uint8_t* ready)
{
    for (Index i = 0; i < rA; ++i)
        for (Index j = 0; j < cB; ++j)
        {
            float sum = 0.0f;
            for (Index k = 0; k < cA; ++k)
                sum = sum + a[i * cA + k] * b[k * cB + j];
            result[i * cB + j] = sum;
        }
    *ready = 1;
    return MatrixOk;
}

uint8_t matrix_dot_product(const float* a, Index n, const float* b, float* result, uint8_t* ready)
{
    float sum = 0.0f;
    for (Index k = 0; k < n; ++k)
        sum = sum + a[k] * b[k];
    *result = sum;
    *ready = 1;
    return MatrixOk;
}

uint8_t matrix_trace(const float* a, Index rows, Index cols, float* result, uint8_t* ready)
{
    *ready = 0;
    if (rows != cols)
        return MatrixNotSquare;
    float sum = 0.0f;
    for (Index i = 0; i < rows; ++i)
        sum = sum + a[i * cols + i];
    *result = sum;
    *ready = 1;
    return MatrixOk;
}

// The result is cols by rows and must not overlap a. For a 2 by 3 input, element (1, 0) moves from
// index 3 to index 1.
uint8_t matrix_transpose(const float* a, Index rows, Index cols, float* result, uint8_t* ready)
{
    for (Index i = 0; i < rows; ++i)
        for (Index j = 0; j < cols; ++j)
            result[j * rows + i] = a[i * cols + j];
    *ready = 1;
    return MatrixOk;
}

// Functors of the general maths blocks: logic and bit operations on elements,
// reductions, generators, sorting and the matrix exponential. An element is
// true when it compares unequal to 0.0 (NaN is true); logic results are 1.0
// and 0.0. Bit operations work on cvx_truncate_int32 of their operands.
#pragma once

#include "MathInternal/IntegerConversion.h"
#include "Weft/Core/CvxMatrixXd.h"

#include <cstdint>

// Logic on two elements.
template <typename T> struct cvx_nand_op
{
    double operator()(const T& a, const T& b) const { return (a != 0.0 && b != 0.0) ? 0.0 : 1.0; }
};

template <typename T> struct cvx_nor_op
{
    double operator()(const T& a, const T& b) const { return (a != 0.0 || b != 0.0) ? 0.0 : 1.0; }
};

template <typename T> struct cvx_xor_op
{
    double operator()(const T& a, const T& b) const { return (a != 0.0) != (b != 0.0) ? 1.0 : 0.0; }
};

template <typename T> struct cvx_xnor_op
{
    double operator()(const T& a, const T& b) const { return (a != 0.0) == (b != 0.0) ? 1.0 : 0.0; }
};

// Bits of two elements, on their 32-bit patterns.
template <typename T> struct cvx_bit_and_op
{
    double operator()(const T& a, const T& b) const
    {
        return cvx_truncate_int32(a) & cvx_truncate_int32(b);
    }
};

template <typename T> struct cvx_bit_or_op
{
    double operator()(const T& a, const T& b) const
    {
        return cvx_truncate_int32(a) | cvx_truncate_int32(b);
    }
};

template <typename T> struct cvx_bit_xor_op
{
    double operator()(const T& a, const T& b) const
    {
        return cvx_truncate_int32(a) ^ cvx_truncate_int32(b);
    }
};

// Only the low five bits of the count are used; the shift is done unsigned so
// that a bit reaching the sign is defined, then read back as signed.
template <typename T> struct cvx_bit_leftshift_op
{
    double operator()(const T& a, const T& b) const
    {
        const std::uint32_t pattern = static_cast<std::uint32_t>(cvx_truncate_int32(a));
        const unsigned count = static_cast<std::uint32_t>(cvx_truncate_int32(b)) & 31u;
        return static_cast<std::int32_t>(pattern << count);
    }
};

// Arithmetic: the sign bit is copied.
template <typename T> struct cvx_bit_rightshift_op
{
    double operator()(const T& a, const T& b) const
    {
        const unsigned count = static_cast<std::uint32_t>(cvx_truncate_int32(b)) & 31u;
        return cvx_truncate_int32(a) >> count;
    }
};

// The complement of the low eight bits only: 0 to 255.
template <typename T> struct cvx_bit_not
{
    std::uint8_t operator()(const T& x) const
    {
        return static_cast<std::uint8_t>(~static_cast<std::uint32_t>(cvx_truncate_int32(x)));
    }
};

// A functor of one whole matrix made of a function F.
template <typename T, auto F> struct cvx_matrix_function
{
    auto operator()(const CvxMatrixXd& m) const { return F(m); }
};

// Whole-matrix reductions of a non-empty matrix, in row-major order.
bool cvxMatAll(const CvxMatrixXd& m);
bool cvxMatAny(const CvxMatrixXd& m);
double cvxMatProduct(const CvxMatrixXd& m);
double cvxMatSqrNorm(const CvxMatrixXd& m);

template <typename T> using cvx_mat_all = cvx_matrix_function<T, cvxMatAll>;
template <typename T> using cvx_mat_any = cvx_matrix_function<T, cvxMatAny>;
template <typename T> using cvx_mat_product = cvx_matrix_function<T, cvxMatProduct>;
template <typename T> using cvx_mat_sqr_norm = cvx_matrix_function<T, cvxMatSqrNorm>;

// Row reductions give a column, column reductions a row.
enum class CvxReduction
{
    All,
    Any,
    Norm,
    SqrNorm
};
CvxMatrixXd cvxColReduce(const CvxMatrixXd& m, CvxReduction reduction);
CvxMatrixXd cvxRowReduce(const CvxMatrixXd& m, CvxReduction reduction);

template <typename T, CvxReduction R> struct cvx_col_reduce
{
    CvxMatrixXd operator()(const CvxMatrixXd& m) const { return cvxColReduce(m, R); }
};

template <typename T, CvxReduction R> struct cvx_row_reduce
{
    CvxMatrixXd operator()(const CvxMatrixXd& m) const { return cvxRowReduce(m, R); }
};

template <typename T> using cvx_col_all = cvx_col_reduce<T, CvxReduction::All>;
template <typename T> using cvx_col_any = cvx_col_reduce<T, CvxReduction::Any>;
template <typename T> using cvx_col_norm = cvx_col_reduce<T, CvxReduction::Norm>;
template <typename T> using cvx_col_sqr_norm = cvx_col_reduce<T, CvxReduction::SqrNorm>;
template <typename T> using cvx_row_all = cvx_row_reduce<T, CvxReduction::All>;
template <typename T> using cvx_row_any = cvx_row_reduce<T, CvxReduction::Any>;
template <typename T> using cvx_row_norm = cvx_row_reduce<T, CvxReduction::Norm>;
template <typename T> using cvx_row_sqr_norm = cvx_row_reduce<T, CvxReduction::SqrNorm>;

// Generators: the input gives only the shape.
CvxMatrixXd cvxSetIdentity(const CvxMatrixXd& m);
// Elements -1 + 2 r / RAND_MAX from std::rand, in row-major order; never seeds.
CvxMatrixXd cvxSetRandom(const CvxMatrixXd& m);

template <typename T> using cvx_scalar_set_identity_op = cvx_matrix_function<T, cvxSetIdentity>;
template <typename T> using cvx_scalar_set_random_op = cvx_matrix_function<T, cvxSetRandom>;

template <typename T> struct cvx_scalar_set_constant_op
{
    CvxMatrixXd operator()(const CvxMatrixXd& m, const double& value) const
    {
        return CvxMatrixXd::Constant(m.rows(), m.cols(), value);
    }
};

// All elements as one row-major sequence, in place; NaN elements go last in
// both orders, since a comparison sort with NaN is undefined.
void cvxSort(CvxMatrixXd& m, bool ascending);

template <typename T> struct cvx_mat_ascending_sort
{
    void operator()(CvxMatrixXd& m) const { cvxSort(m, true); }
};

template <typename T> struct cvx_mat_descending_sort
{
    void operator()(CvxMatrixXd& m) const { cvxSort(m, false); }
};

// The exponential of a square matrix by Pade approximation of the given degree
// (at least 1) with scaling and squaring. A zero matrix gives the identity, a
// matrix with a non-finite element a matrix of NaN, a singular Pade denominator
// 0 x 0.
CvxMatrixXd padeExponential(const CvxMatrixXd& a, int degree);

// The number of squarings padeExponential uses for a matrix of that infinity
// norm, bounded so that an infinite norm cannot make it loop for ever.
int padeScalingPower(double norm);

// Pade degree 6.
CvxMatrixXd cvxMatExponential(const CvxMatrixXd& m);

template <typename T> using cvx_mat_exponential = cvx_matrix_function<T, cvxMatExponential>;

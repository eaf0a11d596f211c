// Quaternion algebra on matrix values. A quaternion is (w, x, y, z), scalar
// first, carried as a 1x4 row; the product is Hamilton's. Nothing is
// normalised and every test against zero is exact.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

// The same algebra on four doubles, for code that must not allocate. The
// result may be one of the arguments. The zero quaternion gets what the
// arithmetic gives: NaN from quatInverse, a logarithm of -inf from quatLog.
void quatMultiply(const double* a, const double* b, double* out);
void quatInverse(const double* q, double* out);
void quatLog(const double* q, double* out);
void quatExp(const double* p, double* out);

// A 1x4 row, or a 4x1 column turned into one; false for any other shape.
bool toQuaternionRow(const CvxMatrixXd& value, CvxMatrixXd& row);

// Each takes and returns 1x4 rows; an empty 0x0 result means "no result".
CvxMatrixXd quatConjugate(const CvxMatrixXd& q);
CvxMatrixXd quatProduct(const CvxMatrixXd& a, const CvxMatrixXd& b);
CvxMatrixXd quatExponential(const CvxMatrixXd& q);
// Empty for the zero quaternion.
CvxMatrixXd quatInverse(const CvxMatrixXd& q);
// Empty for the zero quaternion; the arc cosine is clamped.
CvxMatrixXd quatLogarithm(const CvxMatrixXd& q);
CvxMatrixXd quatPower(const CvxMatrixXd& q, double t);

template <typename T> struct cvx_quat_conjugate
{
    CvxMatrixXd operator()(const CvxMatrixXd& q) const { return quatConjugate(q); }
};

template <typename T> struct cvx_quat_exponential
{
    CvxMatrixXd operator()(const CvxMatrixXd& q) const { return quatExponential(q); }
};

template <typename T> struct cvx_quat_inverse
{
    CvxMatrixXd operator()(const CvxMatrixXd& q) const { return quatInverse(q); }
};

template <typename T> struct cvx_quat_logarithm
{
    CvxMatrixXd operator()(const CvxMatrixXd& q) const { return quatLogarithm(q); }
};

template <typename T> struct cvx_quat_product
{
    CvxMatrixXd operator()(const CvxMatrixXd& a, const CvxMatrixXd& b) const
    {
        return quatProduct(a, b);
    }
};

template <typename T> struct cvx_quat_power
{
    CvxMatrixXd operator()(const CvxMatrixXd& q, const T& t) const { return quatPower(q, t); }
};

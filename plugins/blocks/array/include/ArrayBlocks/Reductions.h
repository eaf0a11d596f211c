// Folds of an array's elements with a step acc := step(acc, x), starting from
// the first element of each sequence: along each row, down each column, or
// over the whole array in storage order. Every sequence must hold an element.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace ArrayBlocks
{

// count elements from first, stride apart.
template <class Step>
double foldSequence(const double* first, Eigen::Index count, Eigen::Index stride)
{
    const Step step;
    double acc = first[0];
    for (Eigen::Index k = 1; k < count; ++k)
        acc = step(acc, first[k * stride]);
    return acc;
}

// m x 1, each row from left to right; x has columns.
template <class Step> CvxMatrixXd foldRows(const CvxMatrixXd& x)
{
    CvxMatrixXd result(x.rows(), 1);
    for (Eigen::Index i = 0; i < x.rows(); ++i)
        result(i, 0) = foldSequence<Step>(x.data() + i * x.cols(), x.cols(), 1);
    return result;
}

// 1 x n, each column from top to bottom; x has rows.
template <class Step> CvxMatrixXd foldCols(const CvxMatrixXd& x)
{
    CvxMatrixXd result(1, x.cols());
    for (Eigen::Index j = 0; j < x.cols(); ++j)
        result(0, j) = foldSequence<Step>(x.data() + j, x.rows(), x.cols());
    return result;
}

// x is not empty.
template <class Step> double foldAll(const CvxMatrixXd& x)
{
    return foldSequence<Step>(x.data(), x.size(), 1);
}

} // namespace ArrayBlocks

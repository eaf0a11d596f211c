// Shared by the decomposition tests: the plug-in file and checks of matrix
// identities up to a relative tolerance.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/MatrixCompare.h"

#include <Eigen/Core>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace DecompositionTest
{

const std::string PluginFile = "WeftPluginAlgebraMatrixInternal-1.2.4";

using Matrix = Eigen::MatrixXd;

// Equal shapes and every element within 1e-10 of the larger of 1 and the
// largest magnitude of scale.
inline ::testing::AssertionResult near(const Matrix& expected, const Matrix& actual,
                                       double scale = 1.0)
{
    if (expected.rows() != actual.rows() || expected.cols() != actual.cols())
        return ::testing::AssertionFailure()
               << "shape " << actual.rows() << "x" << actual.cols() << ", expected "
               << expected.rows() << "x" << expected.cols();
    const double tolerance = 1e-10 * std::max(1.0, scale);
    const double difference = expected.size() ? (expected - actual).cwiseAbs().maxCoeff() : 0.0;
    if (!(difference <= tolerance))
        return ::testing::AssertionFailure() << "differs by " << difference << ":\n"
                                             << actual << "\nexpected:\n"
                                             << expected;
    return ::testing::AssertionSuccess();
}

inline ::testing::AssertionResult orthogonal(const Matrix& q)
{
    return near(Matrix::Identity(q.cols(), q.cols()), q.transpose() * q);
}

// What an output sent in the last pass; fails the test when it sent nothing.
inline Matrix sent(const BlockTest::TestedBlock& block, const std::string& output)
{
    const BlockTest::PassOutput& out = block.output(output);
    if (!out)
    {
        ADD_FAILURE() << output << " sent nothing";
        return Matrix();
    }
    return out->value;
}

} // namespace DecompositionTest

// Matrices for block tests: a short way to write them, and comparisons that
// treat NaN as equal to NaN and can also tell 0.0 from -0.0.
//
//   BlockTest::Match exact;
//   exact.signOfZero = true;
//   EXPECT_TRUE(BlockTest::matricesMatch(BlockTest::matrix(1, 2, {NAN, -0.0}), actual, exact));
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace BlockTest
{

// rows x cols, elements row by row; their count must be rows * cols.
CvxMatrixXd matrix(Eigen::Index rows, Eigen::Index cols, std::initializer_list<double> elements);
// rows x (count / rows), elements row by row; the count must divide by rows.
CvxMatrixXd matrix(Eigen::Index rows, const std::vector<double>& elements);
// One row of the numbers in a text separated by blanks, as tables write them: "-2 256 -564".
CvxMatrixXd row(const std::string& text);

struct Match
{
    // Largest accepted difference, relative to the expected magnitude when
    // that exceeds 1; 0 asks for equal values.
    double tolerance = 0.0;
    // Whether 0.0 and -0.0 differ.
    bool signOfZero = false;
};

// A Match that allows the tolerance.
Match within(double tolerance);

// Same shape, and every element matches: NaN with NaN, an infinity with the
// same infinity, numbers within the tolerance.
::testing::AssertionResult matricesMatch(const CvxMatrixXd& expected, const CvxMatrixXd& actual,
                                         const Match& match = {});

// Equal shape and bits: what the block was given is still there.
bool sameBits(const CvxMatrixXd& a, const CvxMatrixXd& b);

} // namespace BlockTest

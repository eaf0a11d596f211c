/*
 * Builds matrices for tests from lists or text and compares them in two ways: matricesMatch()
 * element by element under a Match, with a message for the test log, and sameBits() on the raw
 * memory.
 */
#include "BlockTest/MatrixCompare.h"

#include <Poco/Exception.h>
#include <Poco/NumberParser.h>
#include <Poco/StringTokenizer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace BlockTest
{

CvxMatrixXd matrix(Eigen::Index rows, Eigen::Index cols, std::initializer_list<double> elements)
{
    // The signs are tested too, because -2 x -3 would otherwise accept 6 elements. The elements
    // are copied in the matrix's storage order.
    if (rows < 0 || cols < 0 || static_cast<Eigen::Index>(elements.size()) != rows * cols)
        throw Poco::InvalidArgumentException(
            "a " + std::to_string(rows) + " x " + std::to_string(cols) + " matrix needs " +
            std::to_string(rows * cols) + " elements, not " + std::to_string(elements.size()));
    CvxMatrixXd result(rows, cols);
    std::copy(elements.begin(), elements.end(), result.data());
    return result;
}

CvxMatrixXd matrix(Eigen::Index rows, const std::vector<double>& elements)
{
    const auto count = static_cast<Eigen::Index>(elements.size());
    // Testing rows first keeps the remainder from dividing by zero. 6 elements in 2 rows give 3
    // columns; no elements give 0 columns.
    if (rows < 1 || count % rows != 0)
        throw Poco::InvalidArgumentException(std::to_string(count) + " elements do not fill " +
                                             std::to_string(rows) + " rows");
    CvxMatrixXd result(rows, count / rows);
    std::copy(elements.begin(), elements.end(), result.data());
    return result;
}

CvxMatrixXd row(const std::string& text)
{
    // Repeated blanks count as one, and an empty text gives a 1 x 0 matrix.
    const Poco::StringTokenizer values(text, " ", Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    CvxMatrixXd matrix(1, static_cast<Eigen::Index>(values.count()));
    for (std::size_t i = 0; i < values.count(); ++i)
        matrix(0, static_cast<Eigen::Index>(i)) = Poco::NumberParser::parseFloat(values[i]);
    return matrix;
}

Match within(double tolerance)
{
    Match match;
    match.tolerance = tolerance;
    return match;
}

namespace
{

bool elementsMatch(double expected, double actual, const Match& match)
{
    // NaN equals nothing, itself included, so it is settled first: it matches only another NaN.
    if (std::isnan(expected) || std::isnan(actual))
        return std::isnan(expected) && std::isnan(actual);
    // Must precede the equality test, for which 0.0 and -0.0 are equal.
    if (match.signOfZero && std::signbit(expected) != std::signbit(actual))
        return false;
    if (expected == actual)
        return true;
    // Equal infinities have passed already. Without this, an expected infinity would make the
    // allowed difference below infinite and accept any finite value.
    if (std::isinf(expected) || std::isinf(actual))
        return false;
    // Relative above 1 and absolute below: with tolerance 1e-9, an expected 1000 allows 1e-6 and
    // an expected 0.001 allows 1e-9.
    return std::fabs(expected - actual) <= match.tolerance * std::max(1.0, std::fabs(expected));
}

} // namespace

::testing::AssertionResult matricesMatch(const CvxMatrixXd& expected, const CvxMatrixXd& actual,
                                         const Match& match)
{
    // Must come first, as the loop indexes both matrices by the expected shape.
    if (expected.rows() != actual.rows() || expected.cols() != actual.cols())
        return ::testing::AssertionFailure()
               << "shape " << actual.rows() << " x " << actual.cols() << ", expected "
               << expected.rows() << " x " << expected.cols();
    for (Eigen::Index r = 0; r < expected.rows(); ++r)
        for (Eigen::Index c = 0; c < expected.cols(); ++c)
            if (!elementsMatch(expected(r, c), actual(r, c), match))
                return ::testing::AssertionFailure()
                       << "element (" << r << ", " << c << ") is "
                       << ::testing::PrintToString(actual(r, c)) << ", expected "
                       << ::testing::PrintToString(expected(r, c)) << "\nactual:\n"
                       << actual << "\nexpected:\n"
                       << expected;
    return ::testing::AssertionSuccess();
}

bool sameBits(const CvxMatrixXd& a, const CvxMatrixXd& b)
{
    // Equal NaN patterns are the same here, 0.0 and -0.0 are not. Empty matrices skip memcmp,
    // whose pointers must be valid even for zero bytes.
    return a.rows() == b.rows() && a.cols() == b.cols() &&
           (a.size() == 0 || std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0);
}

} // namespace BlockTest

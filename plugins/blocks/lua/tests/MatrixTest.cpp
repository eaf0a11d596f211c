/*
 * Checks the matrix class as a window onto storage that several matrices can share. Copies, rows,
 * columns and blocks look at the same storage, while clones, operator results and conversions have
 * their own. Most tests fill a matrix with counting numbers, so that each element tells its
 * position, and read the window back row by row to compare it with values worked out by hand.
 * Unfit requests end in different ways: NaN or an empty matrix, an invalid argument exception for
 * shapes that do not fit, and bad_alloc for sizes that are too large.
 */
#include "Util/Matrix/Matrix.h"

#include <Poco/Exception.h>

#include <gtest/gtest.h>

#include <cmath>
#include <new>
#include <vector>

using Util::Matrix::Matrix;

namespace
{

// A rows x cols matrix holding 1, 2, 3, ... in row-major order.
Matrix counting(int rows, int cols)
{
    Matrix m(rows, cols);
    // Element (r, c) becomes r * cols + c + 1; in counting(3, 4), element (1, 1) is 6.
    double value = 1.0;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            m.set(r, c, value++);
    return m;
}

// Goes through get and the window's own shape, so a view yields just its part of the storage and
// an empty matrix yields an empty vector.
std::vector<double> values(const Matrix& m)
{
    std::vector<double> out;
    for (int r = 0; r < m.rows(); ++r)
        for (int c = 0; c < m.cols(); ++c)
            out.push_back(m.get(r, c));
    return out;
}

} // namespace

TEST(MatrixTest, ConstructionGivesTheShapeOrAnEmptyMatrix)
{
    struct Case
    {
        Matrix matrix;
        int rows;
        int cols;
    };
    // One dimension of zero or less empties both: Matrix(0, 3) is 0 x 0, not 0 x 3. A single
    // number is no size either.
    const Case cases[] = {
        {Matrix(2, 3), 2, 3},  {Matrix(0, 3), 0, 0}, {Matrix(3, 0), 0, 0},
        {Matrix(-1, 2), 0, 0}, {Matrix(4), 0, 0},    {Matrix(), 0, 0},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.matrix.rows(), c.rows);
        EXPECT_EQ(c.matrix.cols(), c.cols);
        EXPECT_EQ(c.matrix.size(), c.rows * c.cols);
    }
}

TEST(MatrixTest, OversizedConstructionFailsLikeAnExhaustedAllocation)
{
    // This asks for 2^30 elements, a count that still fits an int. The next one asks for 2^32,
    // which wraps to 0 in 32 bits and could then pass for an empty matrix.
    EXPECT_THROW(Matrix(1 << 16, 1 << 14), std::bad_alloc);
    EXPECT_THROW(Matrix(65536, 65536), std::bad_alloc);
    // Two small factors whose product is far beyond the limit: refused before
    // any of it is allocated or computed.
    EXPECT_THROW(Matrix(1 << 20, 1) * Matrix(1, 1 << 20), std::bad_alloc);
}

TEST(MatrixTest, ElementsOutsideTheWindowReadAsNaNAndIgnoreWrites)
{
    Matrix m(2, 3);
    m.setZero();
    EXPECT_EQ(m.size(), 6);
    EXPECT_EQ(m.get(1, 2), 0.0);
    EXPECT_TRUE(std::isnan(m.get(2, 0)));
    EXPECT_TRUE(std::isnan(m.get(0, -1)));

    // (0, 3) must not reach element (1, 0) of the storage.
    m.set(0, 3, 9.0);
    m.set(-1, 0, 9.0);
    // All six elements are compared, since a stray write would show up in a different element from
    // the one named.
    EXPECT_EQ(values(m), std::vector<double>(6, 0.0));
}

TEST(MatrixTest, ViewsShareStorageAndClonesDoNot)
{
    Matrix m(3, 3);
    m.setIdentity();
    m.row(1).setConstant(5.0);
    EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 5, 5, 5, 0, 0, 1}));

    Matrix copy = m.clone();
    copy.setZero();
    EXPECT_EQ(m.get(1, 1), 5.0);

    // Copy construction shares the storage, so passing a Matrix by value does not protect the
    // caller's elements; clone does.
    Matrix view(m);
    view.set(2, 2, 7.0);
    EXPECT_EQ(m.get(2, 2), 7.0);
}

TEST(MatrixTest, BlocksAreCutAtTheStorageAndPositionedOnIt)
{
    Matrix m = counting(3, 3);

    Matrix corner = m.block(2, 2, 5, 5);
    EXPECT_EQ(corner.rows(), 1);
    EXPECT_EQ(corner.cols(), 1);
    EXPECT_EQ(corner.get(0, 0), 9.0);

    // A negative start moves to 0 and the size stays 2 x 2. Cutting off the part outside would
    // have left one row and no columns.
    Matrix clipped = m.block(-1, -2, 2, 2);
    EXPECT_EQ(values(clipped), (std::vector<double>{1, 2, 4, 5}));

    Matrix past = m.block(4, 0, 1, 1);
    EXPECT_EQ(past.size(), 0);
    EXPECT_TRUE(std::isnan(past.get(0, 0)));
    EXPECT_EQ(past.clone().rows(), 0);

    // A view of a view counts from the storage, not from the outer view.
    Matrix inner = m.block(1, 1, 2, 2).block(0, 0, 1, 1);
    // Element (0, 0) of the outer view is 5; the 1 shows that the inner block started at the
    // storage's corner.
    EXPECT_EQ(inner.get(0, 0), 1.0);

    // The result keeps the view's width of 2 but starts at column 0 of the storage, giving 4, 5
    // and 7, 8 rather than 5, 6 and 8, 9.
    Matrix rows = m.block(0, 1, 3, 2).row(1, 2);
    EXPECT_EQ(rows.rows(), 2);
    EXPECT_EQ(values(rows), (std::vector<double>{4, 5, 7, 8}));
    Matrix cols = m.block(0, 0, 2, 3).col(2);
    EXPECT_EQ(values(cols), (std::vector<double>{3, 6}));
}

TEST(MatrixTest, AssignSharesTheOtherStorage)
{
    Matrix a(2, 2);
    Matrix b(2, 2);
    b.setZero();
    // Taken before assign, so it still looks at the storage that a then leaves.
    Matrix oldView = a.row(0);
    a.assign(b).set(0, 0, 7.0);
    EXPECT_EQ(b.get(0, 0), 7.0);
    EXPECT_EQ(oldView.cols(), 2);
}

TEST(MatrixTest, RawAccessWalksTheWindowByRowStride)
{
    Matrix m = counting(3, 4);
    const Matrix view = m.block(1, 1, 2, 2);
    ASSERT_EQ(view.rowStride(), 4);
    EXPECT_EQ(view.data()[0], 6.0);
    EXPECT_EQ(view.data()[1], 7.0);
    // The stride is the storage's width of 4, not the view's 2. Stepping by cols() would land on
    // 8, which is outside the window.
    EXPECT_EQ(view.data()[view.rowStride()], 10.0);
}

TEST(MatrixTest, ScalarResults)
{
    Matrix m = counting(2, 2);
    EXPECT_DOUBLE_EQ(m.squaredNorm(), 30.0);
    EXPECT_DOUBLE_EQ(m.norm(), std::sqrt(30.0));
    EXPECT_DOUBLE_EQ(m.trace(), 5.0);
    EXPECT_DOUBLE_EQ(m.determinant(), -2.0);
    // The trace accepts a shape that is not square, here 1 + 5, whereas the determinant throws for
    // it.
    EXPECT_DOUBLE_EQ(counting(2, 3).trace(), 6.0);

    const Matrix empty;
    for (double value : {empty.squaredNorm(), empty.norm(), empty.trace(), empty.determinant()})
        EXPECT_TRUE(std::isnan(value));
    EXPECT_THROW(counting(2, 3).determinant(), Poco::InvalidArgumentException);
}

TEST(MatrixTest, InverseAndTranspose)
{
    Matrix m(2, 2);
    m.set(0, 0, 4);
    m.set(0, 1, 7);
    m.set(1, 0, 2);
    m.set(1, 1, 6);
    // The determinant is 4 * 6 - 7 * 2 = 10, so the inverse is 6, -7, -2, 4 divided by 10.
    const std::vector<double> inverse = values(m.inverse());
    const std::vector<double> expected{0.6, -0.7, -0.2, 0.4};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(inverse[i], expected[i], 1e-12);

    Matrix view(m);
    view.inverseInPlace();
    // The inverse does not write through: m keeps its 4 although view shared its storage. The
    // transposeInPlace below does write through, swapping 6 and 8 in the storage.
    EXPECT_EQ(m.get(0, 0), 4.0);
    EXPECT_NEAR(view.get(0, 1), -0.7, 1e-12);

    EXPECT_EQ(values(counting(2, 3).transpose()), (std::vector<double>{1, 4, 2, 5, 3, 6}));
    Matrix storage = counting(3, 3);
    storage.block(1, 1, 2, 2).transposeInPlace();
    EXPECT_EQ(values(storage), (std::vector<double>{1, 2, 3, 4, 5, 8, 7, 6, 9}));

    EXPECT_THROW(counting(2, 3).inverse(), Poco::InvalidArgumentException);
    EXPECT_THROW(counting(2, 3).transposeInPlace(), Poco::InvalidArgumentException);
    EXPECT_EQ(Matrix().inverse().rows(), 0);
}

TEST(MatrixTest, FillsAndNormalisation)
{
    Matrix m(2, 3);
    m.setIdentity();
    EXPECT_EQ(values(m), (std::vector<double>{1, 0, 0, 0, 1, 0}));
    m.setOnes();
    EXPECT_EQ(values(m), std::vector<double>(6, 1.0));
    m.setRandom();
    for (double value : values(m))
        EXPECT_TRUE(value >= -1.0 && value <= 1.0);

    Matrix v(1, 2);
    v.set(0, 0, 3);
    v.set(0, 1, 4);
    EXPECT_EQ(values(v.normalized()), (std::vector<double>{0.6, 0.8}));
    EXPECT_EQ(v.get(0, 0), 3.0);
    v.normalize();
    EXPECT_EQ(values(v), (std::vector<double>{0.6, 0.8}));
}

TEST(MatrixTest, OperatorsMakeNewMatrices)
{
    const Matrix a = counting(2, 2);
    const Matrix b = counting(2, 2);
    EXPECT_EQ(values(-a), (std::vector<double>{-1, -2, -3, -4}));
    EXPECT_EQ(values(a + b), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(values(a - b), (std::vector<double>{0, 0, 0, 0}));
    EXPECT_EQ(values(a * b), (std::vector<double>{7, 10, 15, 22}));
    EXPECT_EQ(values(a * 2.0), (std::vector<double>{2, 4, 6, 8}));
    EXPECT_EQ(values(a / 2.0), (std::vector<double>{0.5, 1, 1.5, 2}));
    EXPECT_EQ(values(counting(2, 3) * counting(3, 1)), (std::vector<double>{14, 32}));
    // Views of one storage multiplied with each other.
    const Matrix m = counting(3, 3);
    // A 1 x 3 row times a 3 x 1 column gives a single element, 12 + 30 + 54 = 96.
    EXPECT_EQ(values(m.row(1) * m.col(2)), (std::vector<double>{4 * 3 + 5 * 6 + 6 * 9}));
    EXPECT_EQ(values(m.block(1, 1, 2, 2) * m.block(0, 0, 2, 2)),
              (std::vector<double>{5 * 1 + 6 * 4, 5 * 2 + 6 * 5, 8 * 1 + 9 * 4, 8 * 2 + 9 * 5}));

    // The result owns its storage.
    Matrix sum = a + b;
    sum.set(0, 0, 100.0);
    EXPECT_EQ(a.get(0, 0), 1.0);

    const Matrix empty;
    // An empty operand gives an empty result before shapes are compared, so 0 x 0 plus 2 x 2 does
    // not throw.
    EXPECT_EQ((empty + a).size(), 0);
    EXPECT_EQ((empty * a).size(), 0);
    EXPECT_EQ((-empty).size(), 0);

    EXPECT_THROW(a + counting(2, 3), Poco::InvalidArgumentException);
    EXPECT_THROW(a - counting(3, 2), Poco::InvalidArgumentException);
    EXPECT_THROW(a * counting(3, 2), Poco::InvalidArgumentException);
}

TEST(MatrixTest, ConversionsWithThePinMatrixCopyTheWindow)
{
    // The counting matrix is a temporary that ends with this statement, so the view has to keep
    // the storage alive by itself.
    const Matrix view = counting(3, 4).block(1, 1, 2, 2);
    const CvxMatrixXd copied = view.values();
    ASSERT_EQ(copied.rows(), 2);
    ASSERT_EQ(copied.cols(), 2);
    // The copy is packed row by row: 10 follows 7 directly, without the stride of the view it came
    // from.
    EXPECT_EQ(std::vector<double>(copied.data(), copied.data() + copied.size()),
              (std::vector<double>{6, 7, 10, 11}));
    EXPECT_EQ(Matrix().values().size(), 0);

    Matrix made = Matrix::fromValues(copied);
    made.set(0, 0, 0);
    EXPECT_EQ(values(made), (std::vector<double>{0, 7, 10, 11}));
    EXPECT_EQ(copied(0, 0), 6);
    EXPECT_EQ(Matrix::fromValues(CvxMatrixXd()).size(), 0);
}

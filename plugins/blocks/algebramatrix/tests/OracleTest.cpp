// Every decomposition block on the oracle table's matrices: identities that
// hold whatever signs the factors take, and the figures numpy gives.
#include "DecompositionTestSupport.h"

#include "BlockTest/OracleTable.h"

#include <algorithm>
#include <complex>
#include <numeric>
#include <vector>

namespace
{

using namespace DecompositionTest;
using BlockTest::TestedBlock;

// The table is read on the first call and kept in a local static, so all tests in this file share
// one copy.
const std::vector<BlockTest::OracleCase>& oracle()
{
    static const std::vector<BlockTest::OracleCase> cases =
        BlockTest::readOracleTable(ORACLE_DIR "/Decompositions.table");
    return cases;
}

// One table row unpacked. scale is the largest magnitude in a and feeds the tolerances; det and
// eigenvalues stay empty when the row has none.
struct Reference
{
    Matrix a;
    double scale;
    int rank;
    std::optional<double> det;
    Matrix singularValues;
    std::vector<std::complex<double>> eigenvalues;
};

Reference reference(const BlockTest::OracleCase& c)
{
    Reference r;
    r.a = *c.inputs.at(0);
    // maxCoeff must not be called on an empty matrix, hence the size check.
    r.scale = r.a.size() ? r.a.cwiseAbs().maxCoeff() : 0.0;
    // Outputs are taken by position: rank, determinant, singular values, then real and imaginary
    // parts of the eigenvalues. The determinant and the eigenvalues may be missing.
    r.rank = static_cast<int>((*c.outputs.at(0))(0, 0));
    if (c.outputs.at(1))
        r.det = (*c.outputs.at(1))(0, 0);
    r.singularValues = *c.outputs.at(2);
    // Only the real parts are tested for presence, so a row that has them must have the imaginary
    // parts too. The values keep the table's order and are not sorted again here.
    if (c.outputs.at(3))
        for (Eigen::Index i = 0; i < c.outputs[3]->rows(); ++i)
            r.eigenvalues.emplace_back((*c.outputs[3])(i, 0), (*c.outputs[4])(i, 0));
    return r;
}

// Sorted as the table sorts them: real part (to 8 places), then imaginary.
void sortEigenvalues(std::vector<std::complex<double>>& values)
{
    // Rounding lets real parts that differ only by noise tie, so the imaginary part decides: 2 -
    // 3i comes before 2 + 3i even if one real part is 2.000000000001.
    auto key = [](const std::complex<double>& v) { return std::round(v.real() * 1e8); };
    std::sort(values.begin(), values.end(),
              [&](const auto& x, const auto& y)
              { return key(x) != key(y) ? key(x) < key(y) : x.imag() < y.imag(); });
}

// The eigenvalues a real block-diagonal D stands for.
std::vector<std::complex<double>> eigenvaluesOf(const Matrix& d)
{
    std::vector<std::complex<double>> values;
    for (Eigen::Index i = 0; i < d.rows(); ++i)
    {
        // A nonzero entry right of the diagonal marks a 2x2 block for a conjugate pair: rows (2,
        // 3) and (-3, 2) stand for 2 + 3i and 2 - 3i. The test on i keeps the last row from
        // reading past the edge.
        if (i + 1 < d.rows() && d(i, i + 1) != 0.0)
        {
            values.emplace_back(d(i, i), d(i, i + 1));
            values.emplace_back(d(i, i), -d(i, i + 1));
            // The second row belongs to the pair just added and must not count again.
            ++i;
        }
        else
            values.emplace_back(d(i, i), 0.0);
    }
    sortEigenvalues(values);
    return values;
}

// Columns already matched are not remembered, so two equal columns may both match the same one of
// a; sameColumns is the stricter check.
bool isColumnOf(const Matrix& a, const Matrix& column, double scale)
{
    for (Eigen::Index k = 0; k < a.cols(); ++k)
        if (near(a.col(k), column, scale))
            return true;
    return false;
}

// Whether the columns of b are those of a in some order.
bool sameColumns(const Matrix& a, const Matrix& b, double scale)
{
    if (a.rows() != b.rows() || a.cols() != b.cols())
        return false;
    // Each column of a can be matched once. Without this, b with columns x, x would pass against a
    // with columns x, y.
    std::vector<bool> used(static_cast<std::size_t>(a.cols()), false);
    for (Eigen::Index j = 0; j < b.cols(); ++j)
    {
        bool found = false;
        for (Eigen::Index k = 0; k < a.cols() && !found; ++k)
            if (!used[static_cast<std::size_t>(k)] && near(a.col(k), b.col(j), scale))
                found = used[static_cast<std::size_t>(k)] = true;
        if (!found)
            return false;
    }
    return true;
}

// Whether b is P.a.P^T for some permutation P.
bool symmetricPermutation(const Matrix& a, const Matrix& b, double scale)
{
    // Tries every order of the indices, n! in the worst case (720 for 6x6), so it suits small
    // matrices only. It has to start sorted, because next_permutation stops after the last order
    // in sequence.
    std::vector<int> order(static_cast<std::size_t>(a.rows()));
    std::iota(order.begin(), order.end(), 0);
    do
    {
        bool equal = true;
        // Rows and columns follow the same order, so diagonal entries stay on the diagonal. Both
        // loops stop at the first mismatch.
        for (Eigen::Index i = 0; i < a.rows() && equal; ++i)
            for (Eigen::Index j = 0; j < a.cols() && equal; ++j)
                equal = std::abs(b(i, j) - a(order[i], order[j])) <= 1e-10 * std::max(1.0, scale);
        if (equal)
            return true;
    } while (std::next_permutation(order.begin(), order.end()));
    return false;
}

class OracleTest : public ::testing::Test
{
protected:
    // One pass of a fresh block on a; the block stays for the checks.
    TestedBlock& run(const std::string& type, const std::string& input, const Matrix& a,
                     const std::vector<std::pair<std::string, std::string>>& properties = {})
    {
        // The reference returned by the previous call ends here, so a test must finish with one
        // block before it runs the next.
        if (_block)
            _harness.destroy(*_block);
        _block = &_harness.create(type);
        // Properties are set before the input is fed, so they already apply in the pass.
        for (const auto& property : properties)
            _block->set(property.first, property.second);
        _block->feed(input, a, 1.0);
        _harness.pass();
        return *_block;
    }

    BlockTest::BlockHarness _harness{PluginFile};
    TestedBlock* _block = nullptr;
};

TEST_F(OracleTest, LU)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        TestedBlock& block = run("FilterMatrixLU", "Input", r.a);
        const Matrix lu = sent(block, "LU");
        const Eigen::Index rows = r.a.rows();
        const Eigen::Index cols = r.a.cols();
        // The LU output packs both factors: L below the diagonal with its ones left out, U on and
        // above it. With k the smaller dimension, L is rows x k and U is k x cols, so a 4x2 input
        // gives 4x2 times 2x2.
        const Matrix l = Matrix::Identity(rows, rows).leftCols(std::min(rows, cols)) +
                         lu.leftCols(std::min(rows, cols))
                             .triangularView<Eigen::StrictlyLower>()
                             .toDenseMatrix();
        const Matrix u = lu.topRows(std::min(rows, cols)).triangularView<Eigen::Upper>();
        // P reorders rows and Q columns, so the product of the factors equals the permuted input,
        // not the input itself.
        EXPECT_TRUE(near(sent(block, "P") * r.a * sent(block, "Q"), l * u, r.scale));
        EXPECT_EQ(sent(block, "Rank"), Matrix::Constant(1, 1, r.rank));
        // Rank and kernel dimension add up to the number of columns.
        EXPECT_EQ(sent(block, "KernelDim"), Matrix::Constant(1, 1, cols - r.rank));
        if (r.det)
        {
            // A determinant sums products of one entry per column, so its error is measured
            // against scale to the power cols.
            EXPECT_TRUE(near(Matrix::Constant(1, 1, *r.det), sent(block, "Det"),
                             std::pow(std::max(1.0, r.scale), cols)));
        }
        if (block.output("Inverse"))
        {
            // Rounding in the product grows with the size of both factors, so the tolerance takes
            // in the largest entry of the inverse.
            EXPECT_TRUE(near(Matrix::Identity(rows, rows), r.a * sent(block, "Inverse"),
                             r.scale * sent(block, "Inverse").cwiseAbs().maxCoeff()));
        }
        if (block.output("Kernel"))
        {
            EXPECT_TRUE(near(Matrix::Zero(rows, sent(block, "Kernel").cols()),
                             r.a * sent(block, "Kernel"), r.scale));
        }
        if (block.output("Image"))
        {
            const Matrix image = sent(block, "Image");
            EXPECT_EQ(image.cols(), r.rank);
            // The image basis is made of columns of the input itself, so each is looked up there.
            for (Eigen::Index j = 0; j < image.cols(); ++j)
                EXPECT_TRUE(isColumnOf(r.a, image.col(j), r.scale)) << "image column " << j;
        }
    }
}

TEST_F(OracleTest, QR)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        TestedBlock& block = run("FilterMatrixQR", "Input", r.a);
        // A matrix with fewer rows than columns gets no factors.
        if (r.a.rows() < r.a.cols())
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("Q")));
            continue;
        }
        const Matrix q = sent(block, "Q");
        const Matrix packed = sent(block, "R");
        EXPECT_TRUE(orthogonal(q));
        // Whatever R holds below the diagonal is dropped before multiplying.
        const Matrix upper = packed.triangularView<Eigen::Upper>();
        // Q times R gives the input's columns in an order that is not read from the block, so they
        // are matched in any order.
        EXPECT_TRUE(sameColumns(r.a, q * upper, r.scale)) << q * upper << "\nA:\n" << r.a;
        EXPECT_EQ(sent(block, "Rank"), Matrix::Constant(1, 1, r.rank));
    }
}

TEST_F(OracleTest, SVD)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        // Empty and 1x1 inputs are left out.
        if (r.a.size() <= 1)
            continue;
        TestedBlock& block = run("FilterMatrixSVD", "Input", r.a, {{"ForceTranspose", "1"}});
        const Matrix u = sent(block, "U");
        const Matrix v = sent(block, "V");
        const Matrix s = sent(block, "SingularValues");
        // These shapes must hold before U, the rectangular sigma and V are multiplied below.
        ASSERT_EQ(u.rows(), r.a.rows());
        ASSERT_EQ(v.rows(), r.a.cols());
        EXPECT_TRUE(orthogonal(u));
        EXPECT_TRUE(orthogonal(v));
        // Compared place by place, so the singular values must also come in the table's order.
        EXPECT_TRUE(near(r.singularValues, s, r.scale));
        Matrix sigma = Matrix::Zero(r.a.rows(), r.a.cols());
        sigma.diagonal() = s;
        EXPECT_TRUE(near(r.a, u * sigma * v.transpose(), r.scale));
    }
}

TEST_F(OracleTest, EigenUnderBothNames)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        // Both types go through the same checks; their pin names differ in spelling, so each list
        // carries type, input, D and V.
        for (const auto& names :
             {std::vector<std::string>{"FilterMatrixEigen", "matrix", "pseudoEigenValueMatrix",
                                       "pseudoEigenVectors"},
              std::vector<std::string>{"FilterMatrixEigenSolver", "Input", "PseudoEigenValueMatrix",
                                       "PseudoEigenVectors"}})
        {
            TestedBlock& block = run(names[0], names[1], r.a);
            if (r.a.rows() != r.a.cols())
            {
                EXPECT_TRUE(BlockTest::isNoOutput(block.output(names[2])));
                continue;
            }
            const Matrix d = sent(block, names[2]);
            const Matrix v = sent(block, names[3]);
            // Holds however the vectors are scaled, which is why the largest entry of V widens the
            // tolerance.
            EXPECT_TRUE(near(r.a * v, v * d, r.scale * std::max(1.0, v.cwiseAbs().maxCoeff())));
            const std::vector<std::complex<double>> values = eigenvaluesOf(d);
            ASSERT_EQ(values.size(), r.eigenvalues.size());
            // Both lists are in the same sorted order, so they pair by index; the modulus covers
            // real and imaginary parts at once.
            for (std::size_t i = 0; i < values.size(); ++i)
                EXPECT_NEAR(std::abs(values[i] - r.eigenvalues[i]), 0.0,
                            1e-10 * std::max(1.0, r.scale))
                    << values[i] << " vs " << r.eigenvalues[i];
        }
    }
}

TEST_F(OracleTest, Hessenberg)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        TestedBlock& block = run("FilterMatrixHessenberg", "Input", r.a);
        if (r.a.rows() != r.a.cols())
        {
            EXPECT_TRUE(BlockTest::isNoOutput(block.output("H")));
            continue;
        }
        const Matrix h = sent(block, "H");
        const Matrix q = sent(block, "Q");
        EXPECT_TRUE(orthogonal(q));
        EXPECT_TRUE(near(r.a, q * h * q.transpose(), r.scale));
        // Everything below the first subdiagonal must be exactly zero: column 0 in row 2, columns
        // 0 and 1 in row 3.
        for (Eigen::Index i = 2; i < h.rows(); ++i)
            for (Eigen::Index j = 0; j + 1 < i; ++j)
                EXPECT_EQ(h(i, j), 0.0) << i << "," << j;
        EXPECT_EQ(sent(block, "HouseHolderCoeff").rows(), r.a.rows() - 1);
        // The packed form must agree with H on and above the diagonal; its lower part is not
        // compared.
        EXPECT_TRUE(near(h.triangularView<Eigen::Upper>(),
                         sent(block, "PackedMatrix").triangularView<Eigen::Upper>()));
    }
}

TEST_F(OracleTest, CholeskyUnderBothNames)
{
    for (const BlockTest::OracleCase& c : oracle())
    {
        // General matrices are skipped, as the factorization is checked on the other types only.
        if (c.type == "general")
            continue;
        SCOPED_TRACE(c.where);
        const Reference r = reference(c);
        for (const char* type : {"FilterMatrixCholesky", "FilterMatrixChol"})
        {
            TestedBlock& block = run(type, "Input", r.a);
            const Matrix l = sent(block, "L");
            const Matrix d = sent(block, "D");
            // Equal to its own unit lower part means ones on the diagonal and zeros above it.
            EXPECT_TRUE(near(l.triangularView<Eigen::UnitLower>().toDenseMatrix(), l));
            // The product may be the input with rows and columns reordered alike, and that order
            // is not read from the block, so a fitting one is searched for.
            EXPECT_TRUE(symmetricPermutation(r.a, l * d.asDiagonal() * l.transpose(), r.scale));
            if (c.type == "spd")
            {
                const Matrix u = sent(block, "U");
                // The matrix on output U must be lower triangular here, and it rebuilds the input
                // without any reordering. Other types must send no U.
                EXPECT_TRUE(near(u.triangularView<Eigen::Lower>().toDenseMatrix(), u));
                EXPECT_TRUE(near(r.a, u * u.transpose(), r.scale));
            }
            else
                EXPECT_TRUE(BlockTest::isNoOutput(block.output("U")));
        }
    }
}

} // namespace

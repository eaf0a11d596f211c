// The square-root Kalman solver: the scalar case, the update's neutral
// cases, the stage protocol, and steps of both AGM models against a
// covariance-form filter (KalmanSteps.table, make_ekf_tables.py).
#include "Orientation/SquareRootKalmanSolver.h"
#include "Orientation/ProblemAGM.h"
#include "Orientation/ProblemAGM_v8.h"

#include "BlockTest/MatrixCompare.h"
#include "BlockTest/OracleTable.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// A linear model with fixed F and H; counts its calls and records x and Pf
// as the update sees them.
class LinearProblem : public Problem
{
public:
    // The defaults make a model that leaves the state alone and measures nothing of it; tests
    // overwrite F, H and offset before stepping.
    LinearProblem(int n, int m)
        : n(n), m(m), F(CvxMatrixXd::Identity(n, n)), H(CvxMatrixXd::Zero(m, n))
    {
    }

    // These getters can return empty matrices because the tests hand the state and the factors
    // directly to step().
    CvxMatrixXd getInitialState() const override { return {}; }
    CvxMatrixXd getInitialCovarianceFactor() const override { return {}; }
    CvxMatrixXd getReservedVectorA() const override { return {}; }
    CvxMatrixXd getReservedVectorB() const override { return {}; }
    CvxMatrixXd getReservedMatrix() const override { return {}; }

    // An order below 1 is the initialisation call: it is counted and leaves x alone. Otherwise x
    // is advanced in place and J receives F through its row pointers.
    int transition(double* x, int, int order, double** J, double**, int, double**) override
    {
        if (order < 1)
        {
            ++initialisations;
            return 0;
        }
        Eigen::Map<Eigen::VectorXd> state(x, n);
        // The same vector stands on both sides; Eigen evaluates a matrix product into a temporary
        // first, so no element is overwritten while still needed.
        state = F * state;
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < n; ++j)
                J[i][j] = F(i, j);
        return 0;
    }

    int measure(double* x, int order, double* yPred, double** J, double**, int, double**) override
    {
        if (order == 0)
        {
            ++initialisations;
            // On the order 0 call x is the reference vector given to step(), not the state, so its
            // address is kept for the stage test.
            storedReference = x;
            return 0;
        }
        ++measurements;
        Eigen::Map<Eigen::VectorXd>(yPred, m) = H * Eigen::Map<Eigen::VectorXd>(x, n) + offset;
        for (int i = 0; i < m; ++i)
            for (int j = 0; j < n; ++j)
                J[i][j] = H(i, j);
        // The measurement runs after the prediction and before the correction, so these copies
        // hold the predicted state and factor that step() overwrites next.
        xAtUpdate.assign(x, x + n);
        if (watchedPf)
            pfAtUpdate = Eigen::Map<const CvxMatrixXd>(watchedPf[0], n, n);
        return 0;
    }

    int n, m;
    CvxMatrixXd F, H;
    // This initialiser reads the member m, which is declared earlier and therefore already set.
    Eigen::VectorXd offset = Eigen::VectorXd::Zero(m);
    int initialisations = 0;
    int measurements = 0;
    double* storedReference = nullptr;
    // When set, it must be the same row table that is passed to step() as Pf; null skips the copy.
    double** watchedPf = nullptr;
    std::vector<double> xAtUpdate;
    CvxMatrixXd pfAtUpdate;
};

// The solver takes its matrices as tables of row pointers and changes Pf in place, so the copy
// also keeps the caller's matrix for later comparison.
RowMatrix rowMatrix(const CvxMatrixXd& value)
{
    RowMatrix result(value.rows(), value.cols());
    for (Eigen::Index i = 0; i < value.rows(); ++i)
        for (Eigen::Index j = 0; j < value.cols(); ++j)
            result[i][j] = value(i, j);
    return result;
}

// Viewing the elements from the first row pointer is right as long as the rows lie back to back
// and CvxMatrixXd stores row by row.
CvxMatrixXd dense(const RowMatrix& value, int rows, int cols)
{
    return Eigen::Map<const CvxMatrixXd>(value[0], rows, cols);
}

TEST(SquareRootKalmanSolverTest, scalarStepHalvesTheVariance)
{
    LinearProblem problem(1, 1);
    problem.H(0, 0) = 1;
    SquareRootKalmanSolver solver(&problem);
    solver.setDimensions(1, 1);
    // With P = R = 1 and Q = 0 the gain is 1 / (1 + 1) = 0.5: the innovation is 5 - 3 = 2, x
    // becomes 3 + 0.5 * 2 = 4 and the variance 0.5.
    double x = 3, y = 5, innovation = 0;
    RowMatrix Pf = rowMatrix(CvxMatrixXd::Constant(1, 1, 1));
    RowMatrix Qf = rowMatrix(CvxMatrixXd::Zero(1, 1));
    RowMatrix Rf = rowMatrix(CvxMatrixXd::Constant(1, 1, 1));
    solver.step(1, 1, &x, Pf.get(), Qf.get(), Rf.get(), 0, &y, &innovation, 1, nullptr, nullptr, 0,
                nullptr);
    EXPECT_DOUBLE_EQ(innovation, 2.0);
    EXPECT_DOUBLE_EQ(x, 4.0);
    // The factor is squared because its sign is free: both roots describe the same variance.
    EXPECT_DOUBLE_EQ(Pf[0][0] * Pf[0][0], 0.5);
}

TEST(SquareRootKalmanSolverTest, aModelBlindToTheStateLeavesTheUpdateBitIdentical)
{
    LinearProblem problem(4, 6);
    problem.F = CvxMatrixXd::Random(4, 4);
    // H stays zero, so the gain must be zero. The offset and y give a nonzero innovation, and any
    // stray gain would show up in x.
    problem.offset = Eigen::VectorXd::Random(6);
    SquareRootKalmanSolver solver(&problem);
    solver.setDimensions(4, 6);
    double x[4] = {0.3, -0.7, 1.1, 0.2};
    const double y[6] = {1, 2, 3, 4, 5, 6};
    double innovation[6];
    RowMatrix Pf = rowMatrix(CvxMatrixXd::Random(4, 4));
    RowMatrix Qf = rowMatrix(CvxMatrixXd::Random(4, 4));
    RowMatrix Rf = rowMatrix(CvxMatrixXd::Random(6, 6) + CvxMatrixXd::Identity(6, 6));
    problem.watchedPf = Pf.get();
    solver.step(4, 6, x, Pf.get(), Qf.get(), Rf.get(), 0, y, innovation, 1, nullptr, nullptr, 0,
                nullptr);
    ASSERT_EQ(problem.measurements, 1);
    // Comparing bytes is stricter than comparing values: it also tells +0 from -0.
    EXPECT_EQ(std::memcmp(x, problem.xAtUpdate.data(), sizeof x), 0);
    EXPECT_TRUE(BlockTest::sameBits(problem.pfAtUpdate, dense(Pf, 4, 4)));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(innovation[i], y[i] - problem.offset(i));
}

TEST(SquareRootKalmanSolverTest, predictionFactorsFPFtPlusQAndKeepsAZeroColumnZero)
{
    LinearProblem problem(3, 2);
    problem.F = CvxMatrixXd::Random(3, 3);
    SquareRootKalmanSolver solver(&problem);
    solver.setDimensions(3, 2);
    // Column 1 of both factors is zero: the reflection of that column has
    // nothing to reduce and must not divide by zero.
    CvxMatrixXd pf = CvxMatrixXd::Random(3, 3), qf = CvxMatrixXd::Random(3, 3);
    problem.F.col(1).setZero();
    // Row 1 of F empties column 1 of Pf * F^T, and column 1 of Qf is empty as well, so the stacked
    // matrix to be triangularised has a column of norm zero.
    problem.F.row(1).setZero();
    pf.col(1).setZero();
    qf.col(1).setZero();
    qf.row(1).setZero();
    RowMatrix Pf = rowMatrix(pf), Qf = rowMatrix(qf);
    RowMatrix Rf = rowMatrix(CvxMatrixXd::Identity(2, 2));
    problem.watchedPf = Pf.get();
    double x[3] = {1, 2, 3}, y[2] = {0, 0}, innovation[2];
    solver.step(3, 2, x, Pf.get(), Qf.get(), Rf.get(), 0, y, innovation, 1, nullptr, nullptr, 0,
                nullptr);
    const CvxMatrixXd predicted = problem.pfAtUpdate;
    // The factors satisfy P = Pf^T * Pf. The products are compared, not the factors, because
    // flipping the sign of a row gives another valid factor. pf and qf are still the inputs, as
    // step() worked on copies.
    const CvxMatrixXd expected =
        problem.F * pf.transpose() * pf * problem.F.transpose() + qf.transpose() * qf;
    EXPECT_TRUE(BlockTest::matricesMatch(expected, predicted.transpose() * predicted,
                                         BlockTest::within(1e-14)));
    EXPECT_TRUE(std::isfinite(predicted.sum()));
    // The empty column must stay exactly zero, and the strictly lower part too, since the
    // predicted factor is upper triangular.
    EXPECT_EQ(predicted(1, 1), 0.0);
    EXPECT_TRUE(predicted.triangularView<Eigen::StrictlyLower>().toDenseMatrix().isZero(0));
}

TEST(SquareRootKalmanSolverTest, stageDecidesTheInitialisationCalls)
{
    struct Case
    {
        int stage;
        int initialisations;
        int measurements;
    };
    // Stage 0 makes one initialisation call to each model function before the normal step,
    // positive stages go straight to the step, and -1 does neither.
    for (const Case& c : {Case{0, 2, 1}, Case{1, 0, 1}, Case{5, 0, 1}, Case{-1, 0, 0}})
    {
        SCOPED_TRACE(c.stage);
        LinearProblem problem(2, 2);
        problem.H = CvxMatrixXd::Identity(2, 2);
        SquareRootKalmanSolver solver(&problem);
        solver.setDimensions(2, 2);
        // The 9s in innovation are markers that reveal any write to it at stage -1.
        double x[2] = {1, 2}, y[2] = {3, 4}, innovation[2] = {9, 9}, reference[6] = {};
        RowMatrix Pf = rowMatrix(CvxMatrixXd::Identity(2, 2));
        RowMatrix Qf = rowMatrix(CvxMatrixXd::Identity(2, 2));
        RowMatrix Rf = rowMatrix(CvxMatrixXd::Identity(2, 2));
        solver.step(2, 2, x, Pf.get(), Qf.get(), Rf.get(), 0, y, innovation, c.stage, nullptr,
                    reference, 0, nullptr);
        EXPECT_EQ(problem.initialisations, c.initialisations);
        EXPECT_EQ(problem.measurements, c.measurements);
        // The model must receive the caller's own buffer, so addresses are compared, not contents.
        EXPECT_EQ(problem.storedReference, c.stage == 0 ? reference : nullptr);
        if (c.stage < 0)
        {
            EXPECT_EQ(x[0], 1.0);
            EXPECT_EQ(innovation[0], 9.0);
            EXPECT_EQ(Pf[0][0], 1.0);
        }
    }
}

TEST(SquareRootKalmanSolverTest, stepChecksTheDimensions)
{
    LinearProblem problem(2, 2);
    SquareRootKalmanSolver solver(&problem);
    // The solver is prepared for three measurements but stepped with two. The measurement buffers
    // have room for three, so they are large enough for either count.
    solver.setDimensions(2, 3);
    double x[2] = {}, y[3] = {}, innovation[3];
    RowMatrix Pf(2, 2), Qf(2, 2), Rf(3, 3);
    EXPECT_ANY_THROW(solver.step(2, 2, x, Pf.get(), Qf.get(), Rf.get(), 0, y, innovation, 1,
                                 nullptr, nullptr, 0, nullptr));
}

TEST(SquareRootKalmanSolverTest, agmStepsMatchACovarianceFormFilter)
{
    const auto cases = BlockTest::readOracleTable(ORACLE_DIR "/KalmanSteps.table");
    // A fixed count keeps a truncated table from passing on fewer cases.
    ASSERT_EQ(cases.size(), 400u);
    for (const BlockTest::OracleCase& c : cases)
    {
        SCOPED_TRACE(c.where);
        std::unique_ptr<Problem> problem;
        // Any type name other than this one selects ProblemAGM.
        if (c.type == "ProblemAGM_v8")
            problem = std::make_unique<ProblemAGM_v8>();
        else
            problem = std::make_unique<ProblemAGM>();
        // Each case gets a new problem and solver, so nothing carries over and the rows are
        // independent.
        SquareRootKalmanSolver solver(problem.get());
        solver.setDimensions(4, 6);
        // The reference and the state are copied because step() takes them as writable pointers
        // and updates the state in place; y is read only and can stay in the table.
        CvxMatrixXd reference = *c.inputs[0], x = *c.inputs[1];
        RowMatrix Pf = rowMatrix(*c.inputs[2]), Qf = rowMatrix(*c.inputs[3]);
        RowMatrix Rf = rowMatrix(*c.inputs[4]), u = rowMatrix(*c.inputs[5]);
        const CvxMatrixXd& y = *c.inputs[6];
        CvxMatrixXd innovation(1, 6);
        // Stage 0 makes the model take the reference vector before it predicts. The number of rows
        // in u is passed along because a row table does not carry its size.
        solver.step(4, 6, x.data(), Pf.get(), Qf.get(), Rf.get(), 0, y.data(), innovation.data(), 0,
                    nullptr, reference.data(), static_cast<int>(c.inputs[5]->rows()), u.get());
        // The table holds covariances, so the factor is multiplied out before the comparison.
        const CvxMatrixXd pf = dense(Pf, 4, 4);
        const BlockTest::Match close = BlockTest::within(1e-9);
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[0], x, close));
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[1], pf.transpose() * pf, close));
        EXPECT_TRUE(BlockTest::matricesMatch(*c.outputs[2], innovation, close));
    }
}

} // namespace

// One square-root Kalman step of the AGM attitude problem (4 states, 6
// measurements) beside a covariance-form step of the same models written
// with Eigen fixed-size matrices, and the heap allocations of a step.
#include "AllocationCounter.h"

#include "Orientation/ProblemAGM.h"
#include "Orientation/SquareRootKalmanSolver.h"

#include <benchmark/benchmark.h>

#include <Eigen/Dense>

#include <cmath>

namespace
{

const char* const Settings = "[MIG]\n**XhatKK = 4 1\n1\n0\n0\n0\n"
                             "**Pf = 4 4\n0.1 0 0 0\n0 0.1 0 0\n0 0 0.1 0\n0 0 0 0.1\n"
                             "**Qd = 4 4\n1 0 0 0\n0 1 0 0\n0 0 1 0\n0 0 0 1\n"
                             "**Rddyn = 6 6\n1 0 0 0 0 0\n0 1 0 0 0 0\n0 0 1 0 0 0\n"
                             "0 0 0 1 0 0\n0 0 0 0 1 0\n0 0 0 0 0 1\n"
                             "**Rdstat = 6 6\n1 0 0 0 0 0\n0 1 0 0 0 0\n0 0 1 0 0 0\n"
                             "0 0 0 1 0 0\n0 0 0 0 1 0\n0 0 0 0 0 1\n"
                             "[Resolution]\nalpha_A = 0.1\nalpha_M = 0.1\nalpha_C = 0.1\n"
                             "T_A = 0.5\nT_M = 0.5\nT_setref = 2\nQCoeff = 10\n";

// A slow turn and readings that drift with it, so every step has work to do.
struct Inputs
{
    double rate[3] = {0.3, -0.2, 0.1};
    double y[6] = {0, 0, 1, 0.5, 0, 0.866};
    void next()
    {
        // Each step moves the readings by 1e-4, so after about a thousand steps y[0] passes 0.1
        // and both drifting entries return to 0. The readings thus stay bounded however many
        // iterations the benchmark runs.
        y[0] += 1e-4;
        y[4] -= 1e-4;
        if (y[0] > 0.1)
            y[0] = y[4] = 0;
    }
};

struct SolverFixture
{
    SolverFixture() : solver(&problem), Pf(4, 4), Qf(4, 4), Rf(6, 6), u(2, 3)
    {
        problem.loadSettings(Settings, false);
        solver.setDimensions(4, 6);
        for (int i = 0; i < 4; ++i)
        {
            // These are square-root factors, so their squares match the covariances of
            // CovarianceFilter: 0.1 squared is the 0.01 of P, 0.01 squared the 1e-4 of Q, and the
            // 0.1 of Rf squared the 0.01 of R. Change both sides together.
            Pf[i][i] = 0.1;
            Qf[i][i] = 0.01;
        }
        for (int i = 0; i < 6; ++i)
            Rf[i][i] = 0.1;
        // The time step, equal to the 0.01 that covarianceFormStep passes. It is set once, as
        // step() rewrites only row 1 of u, the rates.
        u[0][0] = 0.01;
    }
    void step()
    {
        inputs.next();
        for (int i = 0; i < 3; ++i)
            u[1][i] = inputs.rate[i];
        solver.step(4, 6, x, Pf.get(), Qf.get(), Rf.get(), 0, inputs.y, innovation, stage, nullptr,
                    reference, 2, u.get());
        // The first call passes stage 0 and every later one 1.
        stage = 1;
    }

    // Must stay declared before solver, whose constructor takes its address.
    ProblemAGM problem;
    SquareRootKalmanSolver solver;
    RowMatrix Pf, Qf, Rf, u;
    double x[4] = {1, 0, 0, 0};
    double innovation[6] = {};
    double reference[6] = {0, 0, -1, 0.5, 0, 0.866};
    int stage = 0;
    Inputs inputs;
};

// The same models in covariance form, fixed-size.
struct CovarianceFilter
{
    using Vector4 = Eigen::Vector4d;
    using Matrix4 = Eigen::Matrix4d;
    using Vector6 = Eigen::Matrix<double, 6, 1>;
    using Matrix64 = Eigen::Matrix<double, 6, 4>;
    using Matrix6 = Eigen::Matrix<double, 6, 6>;

    Vector4 x = Vector4(1, 0, 0, 0);
    Matrix4 P = Matrix4::Identity() * 0.01;
    Matrix4 Q = Matrix4::Identity() * 1e-4;
    Matrix6 R = Matrix6::Identity() * 0.01;
    Eigen::Vector3d ra = Eigen::Vector3d(0, 0, 1), rm = Eigen::Vector3d(0.5, 0, 0.866);
    Inputs inputs;

    // The matrix for which omega(w) * x is the quaternion product of x, scalar first, with (0, w).
    // Its square is -|w|^2 times the identity, which the closed form in step() relies on.
    static Matrix4 omega(const double* w)
    {
        Matrix4 o;
        o << 0, -w[0], -w[1], -w[2], w[0], 0, w[2], -w[1], w[1], -w[2], 0, w[0], w[2], w[1], -w[0],
            0;
        return o;
    }

    void step(double dt)
    {
        inputs.next();
        const Matrix4 om = omega(inputs.rate);
        // First-order transition, used for the covariance only; the state goes through M.
        const Matrix4 F = Matrix4::Identity() + 0.5 * dt * om;
        const double norm = Eigen::Map<const Eigen::Vector3d>(inputs.rate).norm();
        const double theta = 0.5 * dt * norm;
        // The exact exponential of 0.5 * dt * om for a constant rate. It divides by norm, so the
        // rate must not be zero; the fixed rate in Inputs has a norm of about 0.374, giving theta
        // of about 0.00187 at dt 0.01.
        const Matrix4 M = std::cos(theta) * Matrix4::Identity() + std::sin(theta) / norm * om;
        x = (M * x).normalized();
        P = F * P * F.transpose() + Q;
        const double q0 = x(0), q1 = x(1), q2 = x(2), q3 = x(3);
        Eigen::Matrix3d C;
        // This form of the diagonal holds only for a unit quaternion, hence the normalizing above.
        // With x = (1, 0, 0, 0) C is the identity and yPred equals ra followed by rm.
        C << 2 * (q0 * q0 + q1 * q1) - 1, 2 * (q1 * q2 + q0 * q3), 2 * (q1 * q3 - q0 * q2),
            2 * (q1 * q2 - q0 * q3), 2 * (q0 * q0 + q2 * q2) - 1, 2 * (q2 * q3 + q0 * q1),
            2 * (q1 * q3 + q0 * q2), 2 * (q2 * q3 - q0 * q1), 2 * (q0 * q0 + q3 * q3) - 1;
        Vector6 yPred;
        yPred << C * ra, C * rm;
        Matrix64 H;
        for (int k = 0; k < 2; ++k)
        {
            const Eigen::Vector3d& r = k ? rm : ra;
            // The factor 2 shared by all derivatives of C * r is folded in here, so only the terms
            // from squared components keep a 2 below: 4 * q0 * r(0) becomes 2 * q0 * r0.
            const double r0 = 2 * r(0), r1 = 2 * r(1), r2 = 2 * r(2);
            // Rows 0 to 2 come from ra and rows 3 to 5 from rm, the order of yPred.
            H.block<3, 4>(3 * k, 0) << 2 * q0 * r0 + q3 * r1 - q2 * r2,
                2 * q1 * r0 + q2 * r1 + q3 * r2, q1 * r1 - q0 * r2, q0 * r1 + q1 * r2,
                -q3 * r0 + 2 * q0 * r1 + q1 * r2, q2 * r0 + q0 * r2,
                q1 * r0 + 2 * q2 * r1 + q3 * r2, -q0 * r0 + q2 * r2,
                q2 * r0 - q1 * r1 + 2 * q0 * r2, q3 * r0 - q0 * r1, q0 * r0 + q3 * r1,
                q1 * r0 + q2 * r1 + 2 * q3 * r2;
        }
        const Matrix6 S = H * P * H.transpose() + R;
        const Eigen::Matrix<double, 4, 6> K = P * H.transpose() * S.inverse();
        // The sum leaves x slightly off unit length until the next step normalizes it.
        x += K * (Eigen::Map<const Vector6>(inputs.y) - yPred);
        // Comes last because S and K need the predicted P.
        P -= K * H * P;
    }
};

void squareRootStep(benchmark::State& state)
{
    SolverFixture fixture;
    // Keeps the stage 0 step out of both the timing and the allocation count.
    fixture.step();
    const long long before = allocations;
    for (auto _ : state)
    {
        fixture.step();
        benchmark::DoNotOptimize(fixture.x);
    }
    state.counters["allocations/step"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(squareRootStep);

void covarianceFormStep(benchmark::State& state)
{
    CovarianceFilter filter;
    const long long before = allocations;
    for (auto _ : state)
    {
        filter.step(0.01);
        benchmark::DoNotOptimize(filter.x);
    }
    state.counters["allocations/step"] =
        static_cast<double>(allocations - before) / static_cast<double>(state.iterations());
}
BENCHMARK(covarianceFormStep);

} // namespace

BENCHMARK_MAIN();

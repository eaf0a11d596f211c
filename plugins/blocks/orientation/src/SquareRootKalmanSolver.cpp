/*
 * Performs one prediction and correction of a Kalman filter whose model comes from the transition
 * and measure callbacks of the problem. Covariances are handled as factors, with P = Pf^T Pf, so
 * they stay symmetric and non-negative by construction. step() stacks the factors in _preArray and
 * lets triangularize() reduce them with orthogonal reflections, which leave A^T A unchanged.
 * setDimensions() must come first with the same n and m. The work vectors are shared between the
 * reductions and the gain computation, so nothing kept in them survives a call to triangularize().
 */
#include "Orientation/SquareRootKalmanSolver.h"

#include <Poco/Bugcheck.h>

#include <algorithm>
#include <cmath>

SquareRootKalmanSolver::SquareRootKalmanSolver(Problem* problem) : _problem(problem)
{
    poco_check_ptr(problem);
}

void SquareRootKalmanSolver::setDimensions(int n, int m)
{
    poco_assert(n > 0 && m > 0);
    // The larger dimension sizes the buffers for both reductions. With n = 4 and m = 6 the array
    // is 12 by 10, enough for the 8 by 4 prediction and the 10 by 10 update.
    _maxDim = std::max(n, m);
    _workLength = _maxDim + n;
    _arraySize = n + m;
    _preArray = RowMatrix(_maxDim + n + 2, n + m);
    _jacobian = RowMatrix(_maxDim + 1, _maxDim);
    _noiseInput = RowMatrix(_maxDim, n);
    _predicted = makeVector(m);
    _column = makeVector(_workLength);
    _innovationWork = makeVector(_workLength);
    _n = n;
    _m = m;
}

void SquareRootKalmanSolver::triangularize(int rows, int cols, int k)
{
    double** A = _preArray.get();
    double* a = _column.get();
    for (int j = 0; j < k; ++j)
    {
        double squares = 0.0;
        for (int i = j; i < rows; ++i)
        {
            a[i - j] = A[i][j];
            squares += a[i - j] * a[i - j];
        }
        double sigma = std::sqrt(squares);
        double beta = 0.0;
        // A column of zeros needs no reflection; beta stays 0 and the diagonal becomes 0.
        if (sigma != 0.0)
        {
            // The new diagonal takes the sign opposite to a0, so a0 - sigma
            // never cancels; a NaN a0 counts as negative.
            if (a[0] >= 0.0)
                sigma = -sigma;
            // For the column (3, 4), sigma becomes -5, a0 becomes 8 and beta is -1/40, which maps
            // the column to (-5, 0). Diagonal terms may thus be negative, which does not affect
            // the product of the factor with its transpose.
            a[0] -= sigma;
            beta = 1.0 / (a[0] * sigma);
        }
        A[j][j] = sigma;
        for (int i = j + 1; i < rows; ++i)
            A[i][j] = 0.0;
        if (beta == 0.0)
            continue;
        // Reflect the later columns, row by row: s_l = beta a^T A_l, then
        // A_l += s_l a.
        double* s = _innovationWork.get();
        for (int l = j + 1; l < cols; ++l)
            s[l] = 0.0;
        for (int i = j; i < rows; ++i)
        {
            const double ai = a[i - j];
            const double* row = A[i];
            for (int l = j + 1; l < cols; ++l)
                s[l] += ai * row[l];
        }
        for (int l = j + 1; l < cols; ++l)
            s[l] *= beta;
        for (int i = j; i < rows; ++i)
        {
            const double ai = a[i - j];
            double* row = A[i];
            for (int l = j + 1; l < cols; ++l)
                row[l] += s[l] * ai;
        }
    }
    for (int i = 1; i < k; ++i)
        for (int j = 0; j < i; ++j)
            A[i][j] = 0.0;
}

// Back substitution on the upper triangle left in _preArray, whose diagonal must not be zero. b
// and z may be the same array, as step() relies on, since b[i] is read before z[i] is written.
void SquareRootKalmanSolver::solveUpper(int size, const double* b, double* z) const
{
    double** W = _preArray.get();
    for (int i = size - 1; i >= 0; --i)
    {
        double sum = b[i];
        for (int j = i + 1; j < size; ++j)
            sum -= W[i][j] * z[j];
        z[i] = sum / W[i][i];
    }
}

void SquareRootKalmanSolver::step(int n, int m, double* x, double** Pf, double** Qf, double** Rf,
                                  int transitionArg, const double* y, double* innovation, int stage,
                                  double* initState, double* reference, int inputRows, double** u)
{
    // A negative stage leaves the state and the factors untouched.
    if (stage < 0)
        return;
    poco_assert(n == _n && m == _m);
    // Stage 0 makes these two extra calls and then carries on with an ordinary step.
    if (stage == 0)
    {
        _problem->transition(initState, 0, 0, nullptr, nullptr, inputRows, u);
        _problem->measure(reference, 0, nullptr, nullptr, nullptr, inputRows, u);
    }
    double** A = _preArray.get();
    double** J = _jacobian.get();

    // Prediction: [Qf; Pf F^T] reduces to the factor of F P F^T + Q.
    _problem->transition(x, transitionArg, 2, J, _noiseInput.get(), inputRows, u);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
        {
            A[i][j] = Qf[i][j];
            double s = 0.0;
            for (int l = 0; l < n; ++l)
                s += Pf[i][l] * J[j][l];
            A[n + i][j] = s;
        }
    triangularize(2 * n, n, n);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Pf[i][j] = A[i][j];

    // Update: [Rf 0; Pf H^T Pf] reduces to [W X; 0 Y] with W^T W = S,
    // X = W^-T H P and Y the factor of the updated covariance.
    double* predicted = _predicted.get();
    // Reuses J, so the transition Jacobian must already have been folded into Pf.
    _problem->measure(x, 2, predicted, J, _noiseInput.get(), inputRows, u);
    for (int i = 0; i < m; ++i)
    {
        for (int j = 0; j < m; ++j)
            A[i][j] = Rf[i][j];
        for (int j = 0; j < n; ++j)
            A[i][m + j] = 0.0;
    }
    for (int i = 0; i < n; ++i)
    {
        for (int j = 0; j < m; ++j)
        {
            double s = 0.0;
            for (int l = 0; l < n; ++l)
                s += Pf[i][l] * J[j][l];
            A[m + i][j] = s;
        }
        for (int j = 0; j < n; ++j)
            A[m + i][m + j] = Pf[i][j];
    }
    // Just the first m columns are eliminated, so the lower right block is generally not
    // triangular. It is still a valid factor, and the next prediction makes it triangular again.
    triangularize(n + m, n + m, m);

    // Free to hold the innovation now that the last reduction, which uses it as scratch space, is
    // done.
    double* e = _innovationWork.get();
    for (int r = 0; r < m; ++r)
    {
        e[r] = y[r] - predicted[r];
        innovation[r] = e[r];
    }
    // Row i of the gain K = P H^T S^-1 solves W z = X's column i.
    double* z = _column.get();
    for (int i = 0; i < n; ++i)
    {
        for (int r = 0; r < m; ++r)
            z[r] = A[r][m + i];
        solveUpper(m, z, z);
        double correction = 0.0;
        for (int r = 0; r < m; ++r)
            correction += z[r] * e[r];
        x[i] += correction;
    }
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            Pf[i][j] = A[m + i][m + j];
}

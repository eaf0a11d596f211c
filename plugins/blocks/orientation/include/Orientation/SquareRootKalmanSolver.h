// One extended Kalman step per call on square-root factors (P = Pf^T Pf and
// likewise for the noises): prediction and update each reduce a pre-array by
// Householder reflections, so the covariance stays positive semi-definite
// without ever being formed. The model comes from a Problem; all work arrays
// are sized by setDimensions, so a step allocates nothing.
#pragma once

#include "Orientation/Problem.h"
#include "Orientation/RowMatrix.h"

class SquareRootKalmanSolver
{
public:
    // The problem is not owned.
    explicit SquareRootKalmanSolver(Problem* problem);

    // (Re)allocates the work arrays for n states and m measurements.
    void setDimensions(int n, int m);

    // stage 0: first step after a reset (the models take initState and
    // reference first); positive: a later step; negative: does nothing.
    // innovation receives y minus the prediction at the predicted state.
    void step(int n, int m, double* x, double** Pf, double** Qf, double** Rf, int transitionArg,
              const double* y, double* innovation, int stage, double* initState, double* reference,
              int inputRows, double** u);

private:
    // Zeroes rows > j of the first k columns of the rows x cols pre-array.
    void triangularize(int rows, int cols, int k);
    // W z = b for the upper-triangular top-left size x size block W of the
    // pre-array; b and z may be the same array.
    void solveUpper(int size, const double* b, double* z) const;

    Problem* _problem;
    int _n = -1;
    int _m = -1;
    int _arraySize = 0;
    int _maxDim = 0;
    int _workLength = 0;
    RowMatrix _preArray;
    RowMatrix _jacobian;
    RowMatrix _noiseInput;
    VectorPtr _predicted;
    VectorPtr _column;
    VectorPtr _innovationWork;
};

// The model side of the square-root Kalman solver: initial values, the state
// transition and the measurement model over row-pointer matrices. The order
// argument asks for an initialisation (0), a prediction (1), or a prediction
// and its Jacobian (2 and more).
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

class Problem
{
public:
    virtual ~Problem() = default;

    virtual CvxMatrixXd getInitialState() const = 0;
    virtual CvxMatrixXd getInitialCovarianceFactor() const = 0;
    virtual CvxMatrixXd getReservedVectorA() const = 0;
    virtual CvxMatrixXd getReservedVectorB() const = 0;
    virtual CvxMatrixXd getReservedMatrix() const = 0;

    // x changes in place; F receives the Jacobian. 0: the solver uses the
    // process-noise factor it was given.
    virtual int transition(double* x, int reserved, int order, double** F, double** G,
                           int inputRows, double** u) = 0;
    // Order 0 stores x as the model's reference; otherwise yPred and H
    // receive the predicted measurement and its Jacobian at state x.
    virtual int measure(double* x, int order, double* yPred, double** H, double** G, int inputRows,
                        double** u) = 0;
};

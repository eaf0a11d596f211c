// What the two AGM attitude problems share: the tuning matrices and common
// scalars of a parameter file, the quaternion transition model and its
// scratch arrays, and the six-value reference of the measurement model.
#pragma once

#include "Orientation/AgmModel.h"
#include "Orientation/Problem.h"
#include "Orientation/RowMatrix.h"

#include <string>

class AgmProblemBase : public Problem
{
public:
    AgmProblemBase();

    CvxMatrixXd getInitialState() const override { return _matrices.initialState; }
    CvxMatrixXd getInitialCovarianceFactor() const override
    {
        return _matrices.initialCovarianceFactor;
    }
    CvxMatrixXd getReservedVectorA() const override { return _reservedVectorA; }
    CvxMatrixXd getReservedVectorB() const override { return _reservedVectorB; }
    CvxMatrixXd getReservedMatrix() const override { return _reservedMatrix; }

    int transition(double* x, int reserved, int order, double** F, double** G, int inputRows,
                   double** u) override;

    // Replaces the whole tuning from a file (isFile) or a parameter text;
    // false, nothing changed, when the source cannot be read. Missing keys
    // read as empty matrices or 0, noted on the standard output.
    virtual bool loadSettings(const std::string& source, bool isFile) = 0;

    CvxMatrixXd getRddyn() const { return _matrices.dynamicNoise; }
    CvxMatrixXd getRdstat() const { return _matrices.staticNoise; }
    CvxMatrixXd getQd() const { return _matrices.processNoise; }
    double getAlphaA() const { return _alphaA; }
    double getAlphaM() const { return _alphaM; }
    double getTA() const { return _tA; }
    double getTM() const { return _tM; }
    double getQCoeff() const { return _qCoeff; }
    double getTSetref() const { return _tSetref; }

protected:
    AgmModel::NoiseMatrices _matrices;
    CvxMatrixXd _reservedVectorA = CvxMatrixXd::Zero(4, 1);
    CvxMatrixXd _reservedVectorB = CvxMatrixXd::Zero(4, 1);
    CvxMatrixXd _reservedMatrix;
    double _alphaA = 0.0;
    double _alphaM = 0.0;
    double _tA = 0.0;
    double _tM = 0.0;
    double _qCoeff = 0.0;
    double _tSetref = 0.0;
    // Gravity reference in 0..2, field reference in 3..5.
    double _reference[6] = {};

private:
    VectorPtr _work;
    RowMatrix _transitionMatrix;
};

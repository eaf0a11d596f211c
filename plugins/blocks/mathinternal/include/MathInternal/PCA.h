// Principal component analysis of a data matrix (observations in rows,
// variables in columns): the eigenvectors of the column covariance ordered by
// decreasing eigenvalue, and the observations on those axes.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Eigen/Core>

// c^T c / n with c the centred columns of x (divisor n, not n - 1).
CvxMatrixXd column_covariance(const CvxMatrixXd& x);

class PCA
{
public:
    virtual ~PCA();

    // False, with the results left as they were, when x has a non-finite
    // element or the eigen solver fails.
    bool compute(const CvxMatrixXd& x);

    CvxMatrixXd getPrincipalComponents() const { return _components; }
    CvxMatrixXd getNewCoordinates() const { return _coordinates; }
    Eigen::VectorXd getVariancesByAxis() const { return _variances; }
    Eigen::VectorXd getVariancePercentages() const { return _percentages; }
    Eigen::VectorXd getCumulativePercentages() const { return _cumulative; }

private:
    CvxMatrixXd _data;
    CvxMatrixXd _components;
    CvxMatrixXd _coordinates;
    Eigen::VectorXd _variances;
    Eigen::VectorXd _percentages;
    Eigen::VectorXd _cumulative;
};

// Derivative-free searches for three parameters in a box: a coarse-to-fine
// grid (MultiCube) and a Nelder-Mead simplex (Amoeba), generic over the
// problem that turns parameters into a criterion value.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

#include <Eigen/Core>

#include <algorithm>
#include <cmath>
#include <string>

namespace Weft
{
namespace Blocks
{

struct MinimizerSettings
{
    double minGain = 0.85;
    double maxGain = 1.15;
    double gainResolution = 0.001;
    double stdResolution = 0.005;
    int maxNbIteration = 200;

    // The name of the first setting with which a search would not end, or
    // empty when they all bound it.
    std::string unboundedSetting() const;
};

class GainSearchProblem
{
public:
    enum class StartSimplex
    {
        Centred,
        BoxCorners
    };

    virtual ~GainSearchProblem() = default;
    virtual double criterion(const Eigen::RowVector3d& parameters) const = 0;
    // The block's quality output for a criterion value.
    virtual double quality(double criterion) const = 0;
    virtual StartSimplex startSimplex() const { return StartSimplex::Centred; }
    virtual bool hasToleranceTest() const { return true; }
    // What an Amoeba ending outside the box outputs.
    virtual Eigen::RowVector3d outOfBoxParameters() const { return Eigen::RowVector3d::Ones(); }
    virtual double outOfBoxQuality() const { return 1.0; }
};

// The square-root quality: sums can leave an exact fit's variance a hair
// below zero, which counts as zero.
inline double rootQuality(double criterion)
{
    return std::sqrt(std::max(criterion, 0.0));
}

// Always true.
bool searchMultiCube(const GainSearchProblem& problem, const MinimizerSettings& settings,
                     CvxMatrixXd& parameters, double& quality);

// False when the result left the box and the problem's fallback was written.
bool searchAmoeba(const GainSearchProblem& problem, const MinimizerSettings& settings,
                  CvxMatrixXd& parameters, double& quality);

} // namespace Blocks
} // namespace Weft

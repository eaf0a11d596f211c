/*
 * Looks for the three-component point with the lowest criterion of a GainSearchProblem, either on
 * a grid that narrows around the best point or with a simplex that moves downhill. Both searches
 * start from the range minGain to maxGain and let the problem turn the lowest criterion into a
 * quality. Neither checks its settings, so unboundedSetting() has to be consulted before they are
 * called.
 */
#include "Weft/Blocks/Calibration/GainSearch.h"

#include <Eigen/Dense>

#include <array>
#include <cmath>
#include <utility>

namespace Weft
{
namespace Blocks
{

// Returns the name of the first setting that could keep a search from ending, or an empty string
// when there is none.
std::string MinimizerSettings::unboundedSetting() const
{
    if (!std::isfinite(minGain))
        return "minGain";
    if (!std::isfinite(maxGain))
        return "maxGain";
    // Negated so that NaN is caught along with zero and negative values; gainResolution <= 0.0
    // would let NaN through.
    if (!(gainResolution > 0.0))
        return "gainResolution";
    if (maxNbIteration < 1)
        return "maxNbIteration";
    return {};
}

namespace
{

// The step still moves both ends of the grid around centre.
bool stepMovesGrid(const Eigen::RowVector3d& centre, double step)
{
    // Once step is smaller than the spacing of doubles near an end of the grid, adding it changes
    // nothing and the loops of searchMultiCube() would run forever. Near 1e17, for example,
    // doubles are 16 apart and a step of 1 is lost.
    for (int k = 0; k < 3; ++k)
    {
        const double low = centre[k] - 2.0 * step;
        const double high = centre[k] + 2.0 * step;
        if (low + step == low || high + step == high)
            return false;
    }
    return true;
}

} // namespace

bool searchMultiCube(const GainSearchProblem& problem, const MinimizerSettings& settings,
                     CvxMatrixXd& parameters, double& quality)
{
    // Kept across rounds, so a finer grid moves the centre only when it finds a strictly lower
    // value. If no value is lower than 1e99, as when the criterion is NaN everywhere, the middle
    // of the range is returned.
    double best = 1e99;
    Eigen::RowVector3d centre =
        Eigen::RowVector3d::Constant((settings.minGain + settings.maxGain) * 0.5);
    Eigen::RowVector3d bestPoint = centre;
    // A quarter of the range, so the first grid spans it exactly: 0 to 4 gives centre 2, step 1
    // and the values 0, 1, 2, 3, 4 on each axis. Each round evaluates up to 125 points and then
    // halves the step; with a resolution of 0.1 the rounds use 1, 0.5, 0.25 and 0.125.
    double step = (settings.maxGain - settings.minGain) * 0.25;
    while (step > settings.gainResolution && stepMovesGrid(centre, step))
    {
        const double g = 2.0 * step;
        Eigen::RowVector3d p;
        // Repeated addition, as the grid was always walked: rounding can
        // leave four values on an axis instead of five.
        for (p[0] = centre[0] - g; p[0] <= centre[0] + g; p[0] += step)
            for (p[1] = centre[1] - g; p[1] <= centre[1] + g; p[1] += step)
                for (p[2] = centre[2] - g; p[2] <= centre[2] + g; p[2] += step)
                {
                    const double f = problem.criterion(p);
                    if (f < best)
                    {
                        best = f;
                        bestPoint = p;
                    }
                }
        step *= 0.5;
        centre = bestPoint;
    }
    parameters = bestPoint;
    quality = problem.quality(best);
    return true;
}

namespace
{

using Simplex = std::array<Eigen::RowVector3d, 4>;

// Takes four corners of a cube, no two sharing an edge, which form a regular tetrahedron. The cube
// is the whole range, or its middle third for a centred start: 0 to 6 gives c = 3 and r = 1, so
// the corners use 2 and 4.
Simplex startSimplex(const GainSearchProblem& problem, const MinimizerSettings& settings)
{
    double high = settings.maxGain;
    double low = settings.minGain;
    if (problem.startSimplex() == GainSearchProblem::StartSimplex::Centred)
    {
        const double c = (settings.minGain + settings.maxGain) * 0.5;
        const double r = (settings.maxGain - settings.minGain) / 6.0;
        high = c + r;
        low = c - r;
    }
    return {Eigen::RowVector3d(high, high, high), Eigen::RowVector3d(low, low, high),
            Eigen::RowVector3d(low, high, low), Eigen::RowVector3d(high, low, low)};
}

// Not stable: equal values keep whatever order these swaps leave.
void sortSimplex(Simplex& vertices, std::array<double, 4>& values)
{
    // Vertices and values are swapped together to stay paired. The lowest value ends in slot 0 and
    // the highest in slot 3, as amoebaIteration() expects.
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (values[j] < values[i])
            {
                std::swap(values[i], values[j]);
                std::swap(vertices[i], vertices[j]);
            }
}

// Longest side of the box around the four vertices, used as the measure of convergence.
double largestSpread(const Simplex& vertices)
{
    Eigen::RowVector3d low = vertices[0];
    Eigen::RowVector3d high = vertices[0];
    for (const Eigen::RowVector3d& v : vertices)
    {
        low = low.cwiseMin(v);
        high = high.cwiseMax(v);
    }
    return (high - low).maxCoeff();
}

// One reflection, expansion, contraction or shrink; the simplex comes sorted.
void amoebaIteration(const GainSearchProblem& problem, Simplex& v, std::array<double, 4>& f)
{
    const Eigen::RowVector3d best = v[0];
    const Eigen::RowVector3d worst = v[3];
    // The centroid leaves out the worst vertex, which is the one to be replaced. On a line with
    // centroid 1 and worst 0, the reflected point is 2, the expanded one 3, and the contracted one
    // 1.5 or 0.5.
    const Eigen::RowVector3d centroid = (v[0] + v[1] + v[2]) / 3.0;
    const Eigen::RowVector3d reflected = 2.0 * centroid - worst;
    const double fr = problem.criterion(reflected);
    if (fr < f[2] && fr > f[0])
    {
        v[3] = reflected;
        f[3] = fr;
    }
    else if (fr < f[0])
    {
        const Eigen::RowVector3d expanded = reflected + centroid - worst;
        const double fe = problem.criterion(expanded);
        v[3] = fe < fr ? expanded : reflected;
        f[3] = fe < fr ? fe : fr;
    }
    else
    {
        // Contracts on the reflected side if that point at least beats the worst vertex, otherwise
        // on the worst vertex's own side. A value equal to f[0] also comes here, because both
        // tests above are strict.
        const Eigen::RowVector3d contracted = fr < f[3]
                                                  ? Eigen::RowVector3d((reflected + centroid) * 0.5)
                                                  : Eigen::RowVector3d((worst + centroid) * 0.5);
        const double fc = problem.criterion(contracted);
        if (fc < f[3])
        {
            v[3] = contracted;
            f[3] = fc;
            return;
        }
        // No trial point helped, so the other three vertices move halfway to the best one. v[0]
        // does not move, and f[0] stays valid without a new evaluation.
        for (int k = 1; k < 4; ++k)
        {
            v[k] = (v[k] + best) * 0.5;
            f[k] = problem.criterion(v[k]);
        }
    }
}

} // namespace

bool searchAmoeba(const GainSearchProblem& problem, const MinimizerSettings& settings,
                  CvxMatrixXd& parameters, double& quality)
{
    Simplex v = startSimplex(problem, settings);
    std::array<double, 4> f;
    for (int k = 0; k < 4; ++k)
        f[k] = problem.criterion(v[k]);
    // Squared because it is compared with the criterion itself: a stdResolution of 0.1 stops the
    // search once f[0] is under 0.01.
    const double tolerance = settings.stdResolution * settings.stdResolution;
    for (int counter = settings.maxNbIteration - 1; counter > 0; --counter)
    {
        sortSimplex(v, f);
        if (problem.hasToleranceTest() && f[0] < tolerance)
            break;
        if (largestSpread(v) < settings.gainResolution)
            break;
        amoebaIteration(problem, v, f);
    }
    parameters = Eigen::RowVector3d::Zero();
    // The steps are free to leave the range, so the result is tested here, limits included.
    // Outside it, the problem supplies substitute parameters and quality, and the search reports
    // false.
    const bool inBox =
        (v[0].array() <= settings.maxGain).all() && (v[0].array() >= settings.minGain).all();
    if (inBox)
    {
        parameters = v[0];
        quality = problem.quality(f[0]);
        return true;
    }
    parameters = problem.outOfBoxParameters();
    quality = problem.outOfBoxQuality();
    return false;
}

} // namespace Blocks
} // namespace Weft

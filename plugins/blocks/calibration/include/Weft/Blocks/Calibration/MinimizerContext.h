// The state of a Nelder-Mead search driven one criterion value at a time:
// each pass the caller hands in the point it evaluated and its criterion,
// and amoebaStep leaves the next point to evaluate.
#pragma once

#include <Eigen/Core>

namespace Weft
{
namespace Blocks
{

struct MinimizerContext
{
    enum State
    {
        Evaluating = 0,
        Iterate = 1,
        StepPending = 2,
        Restart = 4
    };
    enum Step
    {
        Reflection = 0,
        Expansion = 1,
        Contraction = 2
    };

    Eigen::VectorXd secondBound;
    Eigen::VectorXd firstBound;
    Eigen::VectorXd resolution;
    int maxNbIteration = 100;
    int count = 0;
    int state = Restart;
    double minCrit = 0.001;
    // The vertex being evaluated, or the step point pending.
    int step = 0;
    // Vertices as rows.
    Eigen::MatrixXd simplex;
    Eigen::VectorXd values;
    double lastCriterion = 0.0;
    Eigen::RowVectorXd previousPoint;
    Eigen::RowVectorXd currentPoint;
};

// Advances the search by one pass; crit is the criterion of x as it comes in,
// and x leaves as the next point. Always true.
bool amoebaStep(Eigen::RowVectorXd& x, double crit, MinimizerContext& context);

} // namespace Blocks
} // namespace Weft

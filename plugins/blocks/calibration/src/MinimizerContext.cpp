/*
 * Performs a downhill simplex search in which the caller evaluates the criterion. Each
 * amoebaStep() call takes the value for the point last handed out in x and replaces x with the
 * next point to evaluate. The context carries the simplex and the state between calls: Restart
 * builds the simplex, Evaluating collects the vertex values, and StepPending awaits the value of a
 * trial point. When the search ends, the state is Restart again and x is the best vertex; a
 * further call would begin anew from the bounds and ignore crit.
 */
#include "Weft/Blocks/Calibration/MinimizerContext.h"

#include <Eigen/Dense>

namespace Weft
{
namespace Blocks
{

namespace
{

// Averages the first n of the n + 1 rows, so it leaves out the worst vertex only while the rows
// are sorted.
Eigen::RowVectorXd meanOfBest(const MinimizerContext& c)
{
    const Eigen::Index n = c.simplex.cols();
    return c.simplex.topRows(n).colwise().sum() / static_cast<double>(n);
}

void buildSimplex(Eigen::RowVectorXd& x, MinimizerContext& c)
{
    const Eigen::Index n = c.firstBound.size();
    c.simplex.resize(n + 1, n);
    c.simplex.row(0) = c.secondBound.transpose();
    // With n = 3, firstBound all 0 and secondBound all 1, the rows are (1,1,1), (0,1,0), (0,0,1)
    // and (0,0,0). The last row is plain firstBound, as there is no column n to replace.
    for (Eigen::Index i = 1; i <= n; ++i)
    {
        c.simplex.row(i) = c.firstBound.transpose();
        if (i < n)
            c.simplex(i, i) = c.secondBound[i];
    }
    c.values.setZero(n + 1);
    c.step = 0;
    c.state = MinimizerContext::Evaluating;
    x = c.simplex.row(0);
}

void iterate(Eigen::RowVectorXd& x, MinimizerContext& c)
{
    const Eigen::Index n = c.simplex.cols();
    // Only marks the stop; the sort below still runs, so x receives the lowest vertex.
    if (++c.count > c.maxNbIteration)
        c.state = MinimizerContext::Restart;
    // Not stable: equal values keep whatever order these swaps leave.
    for (Eigen::Index a = 0; a <= n; ++a)
        for (Eigen::Index i = a + 1; i <= n; ++i)
            if (c.values[i] < c.values[a])
            {
                c.simplex.row(i).swap(c.simplex.row(a));
                std::swap(c.values[i], c.values[a]);
            }
    if (c.values[0] < c.minCrit)
        c.state = MinimizerContext::Restart;
    // Taken per coordinate: the search converges when each one varies by less than its own
    // resolution.
    const Eigen::RowVectorXd spread =
        c.simplex.colwise().maxCoeff() - c.simplex.colwise().minCoeff();
    if ((c.resolution.transpose().array() > spread.array()).all())
        c.state = MinimizerContext::Restart;
    if (c.state == MinimizerContext::Restart)
    {
        x = c.simplex.row(0);
        return;
    }
    x = 2.0 * meanOfBest(c) - c.simplex.row(n);
    c.step = MinimizerContext::Reflection;
    c.state = MinimizerContext::StepPending;
}

void stepPointEvaluated(Eigen::RowVectorXd& x, double crit, MinimizerContext& c)
{
    const Eigen::Index n = c.simplex.cols();
    if (c.step == MinimizerContext::Reflection)
    {
        // crit belongs to the reflected point, which currentPoint holds from the end of the
        // preceding call. Between the best and second worst values, it simply replaces the worst
        // vertex.
        if (c.values[n - 1] > crit && c.values[0] < crit)
        {
            c.simplex.row(n) = c.currentPoint;
            c.values[n] = crit;
            c.state = MinimizerContext::Iterate;
        }
        else if (crit < c.values[0])
        {
            c.currentPoint = x;
            // Goes twice as far from the centroid as the reflection. x must come back unchanged
            // from the caller, since this step and the contraction are computed from it.
            x = x + meanOfBest(c) - c.simplex.row(n);
            c.step = MinimizerContext::Expansion;
        }
        else
        {
            const Eigen::RowVectorXd g = meanOfBest(c);
            x = c.values[n] > crit ? Eigen::RowVectorXd((g + x) * 0.5)
                                   : Eigen::RowVectorXd((g + c.simplex.row(n)) * 0.5);
            c.step = MinimizerContext::Contraction;
        }
        return;
    }
    if (c.step == MinimizerContext::Expansion)
    {
        // previousPoint and lastCriterion now describe the reflected point, so the better of the
        // two trial points is kept.
        const bool expanded = c.lastCriterion > crit;
        c.simplex.row(n) = expanded ? c.currentPoint : c.previousPoint;
        c.values[n] = expanded ? crit : c.lastCriterion;
        c.state = MinimizerContext::Iterate;
        return;
    }
    if (c.values[n] > crit)
    {
        c.simplex.row(n) = c.currentPoint;
        c.values[n] = crit;
        c.state = MinimizerContext::Iterate;
        return;
    }
    // Shrink towards the best vertex, then evaluate every vertex again.
    const Eigen::RowVectorXd best = c.simplex.row(0);
    for (Eigen::Index i = 1; i <= n; ++i)
        c.simplex.row(i) = (c.simplex.row(i) + best) * 0.5;
    c.step = 0;
    c.state = MinimizerContext::Evaluating;
    x = c.simplex.row(0);
}

} // namespace

bool amoebaStep(Eigen::RowVectorXd& x, double crit, MinimizerContext& c)
{
    switch (c.state)
    {
    case MinimizerContext::Restart:
        buildSimplex(x, c);
        break;
    case MinimizerContext::Evaluating:
        c.values[c.step] = crit;
        // step runs from 0 to n, so equality with the column count means that the last of the n +
        // 1 vertices has its value.
        if (c.step == c.simplex.cols())
        {
            c.state = MinimizerContext::Iterate;
            c.step = 0;
            c.count = 0;
        }
        else
        {
            ++c.step;
            x = c.simplex.row(c.step);
        }
        break;
    case MinimizerContext::StepPending:
        stepPointEvaluated(x, crit, c);
        break;
    default:
        break;
    }
    // Runs within the same call, so the caller always receives either a new point to evaluate or
    // the final one.
    if (c.state == MinimizerContext::Iterate)
        iterate(x, c);
    // Saved last because stepPointEvaluated() needs the values of the preceding call.
    // previousPoint must be set before currentPoint is overwritten.
    c.lastCriterion = crit;
    c.previousPoint = c.currentPoint;
    c.currentPoint = x;
    return true;
}

} // namespace Blocks
} // namespace Weft

/*
 * Runs one step of a simplex search per update and leaves the evaluation of the criterion to the
 * flow: it publishes a point, and the criterion value read at a later update is passed to the next
 * step. The search lives in _context between calls. It is set up afresh when the context is in the
 * Restart state or the point changes size.
 */
#include "Weft/Blocks/Calibration/FilterMinimizer.h"

#include "Weft/Blocks/BlockLog.h"

namespace Weft
{
namespace Blocks
{

namespace
{

// The simplex takes (n + 1) n doubles.
constexpr Eigen::Index MaxDimensions = 1000;

} // namespace

FilterMinimizer::FilterMinimizer(const std::string& name)
    : Filter(name, true), _initial("Xinitial", this), _criterion("CriterionValue", this),
      _range("Xrange", this), _resolution("Xresolution", this),
      _estimation("actualXestimation", this), _diagnostic("diagnostic", this),
      _minCrit("minCrit", &properties()), _maxNbIteration("maxNbIteration", &properties()),
      _mode("Mode", &properties())
{
    _estimation.data().setZero(1, 1);
    _diagnostic.data().setZero(1, 1);
    _minCrit.set(0.001);
    _maxNbIteration.set(100);
    _mode.addChoice("Amoeba");
    _mode.set(Amoeba);
}

void FilterMinimizer::processData()
{
    if (!_range.updateData() || !_resolution.updateData())
        return;
    // Stands in when no criterion value has arrived, and is large enough to rank behind any
    // ordinary one.
    double crit = 1e99;
    if (_criterion.updateData())
    {
        // An empty value counts as none.
        const CvxMatrixXd& value = _criterion.data(true);
        if (value.size() > 0)
            crit = value.data()[0];
    }
    if (!_initial.updateData())
        return;
    const CvxMatrixXd& initial = _initial.data(true);
    const CvxMatrixXd& range = _range.data(true);
    const CvxMatrixXd& resolution = _resolution.data(true);
    if (!shapesFit(initial, range, resolution))
        return;
    // A point of another size cannot continue the search.
    if (_context.state == MinimizerContext::Restart || _context.firstBound.size() != initial.rows())
        startSearch(range, resolution);
    // A copy, so the step works on x and not on the pin's value.
    Eigen::RowVectorXd x = Eigen::Map<const Eigen::RowVectorXd>(initial.data(), initial.rows());
    amoebaStep(x, crit, _context);
    _estimation.data() = x.transpose();
    _diagnostic.data().setConstant(1, 1, _context.state);
    // The outputs carry the time of the criterion, not that of the point.
    const double when = _criterion.getWhen();
    _estimation.flush(when);
    _diagnostic.flush(when);
}

// The rows of the point set the dimension n: for n = 3 the range must be 3x2, the resolution 3x1
// and the point 3x1. A mismatch or an empty point is refused silently; only an oversized point is
// logged.
bool FilterMinimizer::shapesFit(const CvxMatrixXd& initial, const CvxMatrixXd& range,
                                const CvxMatrixXd& resolution) const
{
    const Eigen::Index n = initial.rows();
    if (n != range.rows() || n != resolution.rows() || range.cols() != 2 ||
        resolution.cols() != 1 || initial.cols() != 1 || n == 0)
        return false;
    // At the limit the simplex holds 1001 x 1000 doubles, about 8 MB.
    if (n > MaxDimensions)
    {
        logBlockError(*this, "a point of " + std::to_string(n) + " values is more than the " +
                                 std::to_string(MaxDimensions) + " the search takes");
        return false;
    }
    return true;
}

// Bounds, resolution and both properties are copied here only, so changes made during a search
// wait for the next start. The size of firstBound is what processData later compares with the
// point.
void FilterMinimizer::startSearch(const CvxMatrixXd& range, const CvxMatrixXd& resolution)
{
    _context.firstBound = range.col(0);
    _context.secondBound = range.col(1);
    _context.resolution = resolution.col(0);
    _context.maxNbIteration = _maxNbIteration.get();
    _context.minCrit = _minCrit.get();
    _context.count = 0;
    _context.simplex.resize(0, 0);
    _context.values.resize(0);
    _context.state = MinimizerContext::Restart;
}

} // namespace Blocks
} // namespace Weft

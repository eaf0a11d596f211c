#include "ArrayBlocks/FilterHistogram.h"

#include "ArrayBlocks/BlockOps.h"
#include "ArrayBlocks/Reductions.h"

namespace ArrayBlocks
{

namespace
{

// A bound from its pin when a value is there, else from the data. False for
// an empty bound value.
template <class Step>
bool bound(Weft::Core::InputPin<CvxMatrixXd>& pin, const CvxMatrixXd& x, double& value)
{
    if (!pin.updateData())
    {
        value = foldAll<Step>(x);
        return true;
    }
    const CvxMatrixXd& given = pin.data(true);
    if (given.size() == 0)
        return false;
    value = given(0, 0);
    return true;
}

} // namespace

FilterHistogram::FilterHistogram(const std::string& name)
    : Filter(name, true), _in("in", this), _min("min", this), _max("max", this), _out("out", this),
      _bins("nbins", &properties())
{
    _bins.set(10);
}

void FilterHistogram::count(const CvxMatrixXd& x, double lo, double hi, int bins,
                            CvxMatrixXd& counts)
{
    const int n = bins < 0 ? 0 : bins;
    counts.setZero(n, 1);
    for (Eigen::Index i = 0; i < x.rows(); ++i)
    {
        // The position is tested before it becomes an integer: a huge or NaN
        // position has no integer, and truncation puts (-1, 0) in bin 0.
        const double position = (x(i, 0) - lo) / (hi - lo) * double(n) + 0.5;
        if (position > -1.0 && position < double(n))
            counts(static_cast<Eigen::Index>(position), 0) += 1.0;
    }
}

void FilterHistogram::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    if (x.size() == 0 || x.cols() != 1)
        return;
    double lo = 0.0;
    double hi = 0.0;
    if (!bound<Op::Min>(_min, x, lo) || !bound<Op::Max>(_max, x, hi))
        return;
    if (hi == lo)
        _out.data() = CvxMatrixXd::Constant(1, 1, double(x.rows()));
    else
        count(x, lo, hi, _bins.get(), _out.data());
    _out.flush(_in.getWhen());
}

} // namespace ArrayBlocks

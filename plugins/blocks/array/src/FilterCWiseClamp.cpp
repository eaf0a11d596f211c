/*
 * Limits each element to the range between the Min and Max properties. The property callbacks keep
 * the range in order by moving the other bound along, and each pass works on a copy of both
 * bounds.
 */
#include "ArrayBlocks/FilterCWiseClamp.h"

#include "Weft/Core/Synchronizer.h"

namespace ArrayBlocks
{

using Weft::Core::AbstractProperty;

FilterCWiseClamp::FilterCWiseClamp(const std::string& name)
    : Filter(name, true), _in("in", this), _out("out", this), _min("Min", &properties()),
      _max("Max", &properties())
{
    // The defaults are in order: each is set before its callback exists.
    _min.set(-1.0);
    _min.setCallback(AbstractProperty::ChangeCallback(this, &FilterCWiseClamp::onMinChanged));
    _max.set(1.0);
    _max.setCallback(AbstractProperty::ChangeCallback(this, &FilterCWiseClamp::onMaxChanged));
}

void FilterCWiseClamp::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& x = _in.data(true);
    if (x.size() == 0)
        return;
    double lo, hi;
    {
        // One lock for both, so that a pass never sees half of a change.
        Weft::Core::Synchronizer::DisablerLocker lock(_max.getSynchronizer(), nullptr);
        hi = _max.unsafeGet();
        lo = _min.unsafeGet();
    }
    // The lock is released by now, so a change of bounds during the loop waits for the next pass
    // and does not stall on a large array.
    CvxMatrixXd& y = _out.data();
    y.resize(x.rows(), x.cols());
    const double* src = x.data();
    double* dst = y.data();
    for (Eigen::Index i = 0, n = x.size(); i < n; ++i)
    {
        // NaN fails both comparisons and passes through unchanged.
        double v = src[i];
        if (v < lo)
            v = lo;
        if (v > hi)
            v = hi;
        dst[i] = v;
    }
    _out.flush(_in.getWhen());
}

// With the range at -1 to 1, setting Min to 3 raises Max to 3 as well. The strict comparison ends
// the exchange: if that set calls onMaxChanged(), it finds the bounds equal and changes nothing.
void FilterCWiseClamp::onMinChanged()
{
    const double lo = _min.get();
    if (_max.get() < lo)
        _max.set(lo);
}

void FilterCWiseClamp::onMaxChanged()
{
    const double hi = _max.get();
    if (_min.get() > hi)
        _min.set(hi);
}

FilterCWiseThreshold::FilterCWiseThreshold(const std::string& name) : FilterCWiseClamp(name) {}

FilterCWiseSaturate::FilterCWiseSaturate(const std::string& name) : FilterCWiseClamp(name) {}

} // namespace ArrayBlocks

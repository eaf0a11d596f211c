#include "Weft/Blocks/Flow/FilterGetWhen.h"

#include <Poco/Timestamp.h>

namespace Weft
{
namespace Blocks
{

FilterGetWhen::FilterGetWhen(const std::string& name)
    : Filter(name, true), _computeTick("ComputeTick", &properties()), _when("When", this),
      _in("in", this)
{
    _computeTick.set(false);
    _when.data().setZero(1, 1);
}

void FilterGetWhen::processData()
{
    if (!_in.updateData())
        return;
    _in.data(true);
    // The engine clock, as flush() without a time stamps it.
    const double when = _computeTick.get() ? static_cast<double>(Poco::Timestamp().utcTime()) * 1e-7
                                           : _in.getWhen();
    _when.data().setConstant(1, 1, when);
    _when.flush(when);
}

} // namespace Blocks
} // namespace Weft

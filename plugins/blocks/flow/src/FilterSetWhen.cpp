#include "Weft/Blocks/Flow/FilterSetWhen.h"

namespace Weft
{
namespace Blocks
{

FilterSetWhen::FilterSetWhen(const std::string& name)
    : Filter(name, true), _out("out", this), _data("in (data)", this), _when("in (when)", this)
{
}

void FilterSetWhen::processData()
{
    // A data value waits in hand until its when value comes.
    if (!_data.updateData() || !_when.updateData())
        return;
    const CvxMatrixXd& data = _data.data(true);
    const CvxMatrixXd& when = _when.data(true);
    // An empty when value carries no time: both are dropped.
    if (when.size() == 0)
        return;
    _out.data() = data;
    _out.flush(when(0, 0));
}

} // namespace Blocks
} // namespace Weft

#include "Weft/Blocks/FilterSetAt.h"

#include <algorithm>

namespace Weft
{
namespace Blocks
{

FilterSetAt::FilterSetAt(const std::string& name)
    : Filter(name, true), _in("In", this), _values("Values", this), _indexes("Indexes", this),
      _setAt("SetAt", this), _oneValueMode("OneValueMode", &properties()),
      _sameDimOnly("SameDimOnly", &properties())
{
    _oneValueMode.set(true);
    _sameDimOnly.set(false);
}

void FilterSetAt::processData()
{
    if (!_in.updateData() || !_values.updateData() || !_indexes.updateData())
        return;
    const CvxMatrixXd& m = _in.data(true);
    const CvxMatrixXd& v = _values.data(true);
    const CvxMatrixXd& indexes = _indexes.data(true);
    const bool oneValueMode = _oneValueMode.get();
    const bool sameDimOnly = _sameDimOnly.get();
    if (m.size() == 0 || v.size() == 0 || indexes.size() == 0 || v.cols() != 1 ||
        indexes.cols() != 2)
        return;

    const Eigen::Index valueRows = v.rows();
    const Eigen::Index indexRows = indexes.rows();
    const bool all = valueRows == indexRows || (valueRows == 1 && oneValueMode);
    if (!all && sameDimOnly)
        return;
    const Eigen::Index usedValues = all ? valueRows : std::min(valueRows, indexRows);
    const Eigen::Index usedIndexes = all ? indexRows : usedValues;
    const bool oneValue = usedValues == 1;
    const Eigen::Index pairs = oneValue ? usedIndexes : std::min(usedValues, usedIndexes);

    CvxMatrixXd& out = _setAt.data();
    out = m;
    const double rows = static_cast<double>(m.rows());
    const double cols = static_cast<double>(m.cols());
    for (Eigen::Index i = 0; i < pairs; ++i)
    {
        const double row = indexes(i, 0);
        const double col = indexes(i, 1);
        // Compared before the conversion: NaN and huge positions fail here.
        // Truncation toward zero keeps what lies above -1.
        if (!(row > -1.0 && row < rows && col > -1.0 && col < cols))
            continue;
        out(static_cast<Eigen::Index>(row), static_cast<Eigen::Index>(col)) =
            oneValue ? v(0, 0) : v(i, 0);
    }
    _setAt.flush(_in.getWhen());
}

} // namespace Blocks
} // namespace Weft

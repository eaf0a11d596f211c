#include "Weft/Blocks/IoFile/RecordLine.h"

#include <sstream>

namespace Weft
{
namespace Blocks
{

std::string recordElements(const CvxMatrixXd& matrix, int precision, bool trailingTab)
{
    std::ostringstream line;
    line.setf(std::ios::scientific, std::ios::floatfield);
    line.precision(precision);
    // Row-major storage: the data runs row after row.
    const double* values = matrix.data();
    for (Eigen::Index i = 0; i < matrix.size(); ++i)
    {
        if (i > 0 && !trailingTab)
            line << '\t';
        line << values[i];
        if (trailingTab)
            line << '\t';
    }
    return line.str();
}

std::string recordTime(double time, int digits)
{
    std::ostringstream text;
    text.setf(std::ios::fixed, std::ios::floatfield);
    text.precision(digits);
    text << time;
    return text.str();
}

} // namespace Blocks
} // namespace Weft

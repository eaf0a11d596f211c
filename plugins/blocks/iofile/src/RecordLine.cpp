#include "Weft/Blocks/IoFile/RecordLine.h"

#include <Poco/StringTokenizer.h>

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

std::vector<std::string> splitNames(const std::string& text)
{
    const Poco::StringTokenizer tokens(
        text, ";, ", Poco::StringTokenizer::TOK_IGNORE_EMPTY | Poco::StringTokenizer::TOK_TRIM);
    return std::vector<std::string>(tokens.begin(), tokens.end());
}

} // namespace Blocks
} // namespace Weft

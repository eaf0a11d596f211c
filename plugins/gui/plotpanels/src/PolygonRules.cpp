/*
 * Reads matrices as polygons and swaps a newly built polygon into the shown curve only when the
 * points differ.
 */
#include "Bench/PolygonRules.h"

#include <cmath>

namespace Bench
{
namespace PolygonRules
{

double elementAt(const CvxMatrixXd& matrix, long long k)
{
    // Counts row by row: with 3 columns, k = 4 is row 1, column 1.
    const long long cols = matrix.cols();
    const double value = matrix(k / cols, k % cols);
    return std::isfinite(value) ? value : 0.0;
}

bool appendPairs(const CvxMatrixXd& matrix, PolygonCurveData& polygon)
{
    const long long rows = matrix.rows();
    const long long cols = matrix.cols();
    // Columns are tested first, so a 2 by 2 matrix is read as one pair per row.
    if (cols == 2)
    {
        for (long long r = 0; r < rows; ++r)
            polygon.append(QPointF(elementAt(matrix, 2 * r), elementAt(matrix, 2 * r + 1)));
        return true;
    }
    if (rows == 2)
    {
        for (long long c = 0; c < cols; ++c)
            polygon.append(QPointF(elementAt(matrix, c), elementAt(matrix, cols + c)));
        return true;
    }
    return false;
}

bool replaceIfDifferent(CurveData* shown, PolygonCurveData& built)
{
    auto& polygon = dynamic_cast<PolygonCurveData&>(*shown);
    if (!polygon.differsFrom(built))
        return false;
    // Afterwards built holds the points shown before.
    polygon.swapPoints(built);
    return true;
}

} // namespace PolygonRules
} // namespace Bench

// What the panels that show a whole matrix as one polygon share: the element
// read as drawn, the (x, y) pairs of a two-row or two-column matrix, and the
// swap that replaces the shown polygon only when the new one differs.
#pragma once

#include "Plot/PolygonCurveData.h"

#include "Weft/Core/CvxMatrixXd.h"

namespace Bench
{
namespace PolygonRules
{

// Element k in row-major order; NaN and infinities are drawn at 0.0.
double elementAt(const CvxMatrixXd& matrix, long long k);

// Rows (x, y) of a matrix of two columns (2 x 2 included), else columns of a
// matrix of two rows. False for any other shape, leaving polygon alone.
bool appendPairs(const CvxMatrixXd& matrix, PolygonCurveData& polygon);

// Swaps built into shown when they differ; true when shown changed.
bool replaceIfDifferent(CurveData* shown, PolygonCurveData& built);

} // namespace PolygonRules
} // namespace Bench

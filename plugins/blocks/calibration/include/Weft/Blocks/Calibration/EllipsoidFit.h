// The iterated least-squares ellipsoid fit of the Merayo calibration: finds
// an upper-triangular gain G and an offset c that carry the samples onto the
// unit sphere, r -> G (r - c), and the lower-triangular gain of the same norm.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"

namespace Weft
{
namespace Blocks
{

class EllipsoidFit
{
public:
    // rows: one raw sample (x, y, z) per row in the first three columns.
    // Rows of three exact zeros take no part. False when the fit cannot be
    // completed (fewer than nine samples, non-positive pivots, singular
    // matrices, non-finite numbers); gain and offset are then unspecified.
    static bool fit(const CvxMatrixXd& rows, int iterations, CvxMatrixXd& gain,
                    CvxMatrixXd& offset);

    // The lower-triangular L with positive diagonal and L^T L = G^T G, from
    // the six upper elements of the upper-triangular G. Not checked for
    // finiteness.
    static CvxMatrixXd toLowerTriangular(const CvxMatrixXd& upper);
};

} // namespace Blocks
} // namespace Weft

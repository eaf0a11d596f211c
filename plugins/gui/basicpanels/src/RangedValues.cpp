/*
 * Fetches the top left element of new pin data, or returns false and leaves first untouched when
 * nothing arrived or the matrix is empty.
 */
#include "Bench/RangedValues.h"

namespace Bench
{

bool takeFirstElement(Weft::Core::InputPin<CvxMatrixXd>& pin, double& first)
{
    if (!pin.updateData())
        return false;
    const CvxMatrixXd& value = pin.data(true);
    if (value.rows() < 1 || value.cols() < 1)
        return false;
    first = value(0, 0);
    return true;
}

} // namespace Bench

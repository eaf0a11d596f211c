// A calibration value waiting on a pod block's input, taken into the output
// of the same name when it has the pod's shape.
#pragma once

#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

// False when no value waits, or when it is not rows x 3: then it is dropped
// with one line in the block's log, since the pod stores exactly that shape.
bool takeCalibrationInput(const Core::Filter& block, Core::InputPin<CvxMatrixXd>& input,
                          Core::OutputPin<CvxMatrixXd>& output, int rows);

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

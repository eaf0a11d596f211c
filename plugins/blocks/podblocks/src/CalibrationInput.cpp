/*
 * Passes a waiting calibration matrix from an input pin to an output pin once its shape is
 * checked; a refused value leaves the output as it was.
 */
#include "Weft/Blocks/PodBlocks/CalibrationInput.h"

#include "Weft/Blocks/BlockLog.h"

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

bool takeCalibrationInput(const Core::Filter& block, Core::InputPin<CvxMatrixXd>& input,
                          Core::OutputPin<CvxMatrixXd>& output, int rows)
{
    if (!input.updateData())
        return false;
    const CvxMatrixXd& value = input.data(true);
    if (value.rows() != rows || value.cols() != 3)
    {
        logBlockError(block, "Calibration on '" + input.getName() + "' must be " +
                                 std::to_string(rows) + " x 3, got " +
                                 std::to_string(value.rows()) + " x " +
                                 std::to_string(value.cols()) + ": dropped");
        return false;
    }
    // Stores the value without flushing the pin: the caller flushes, and learns from the result
    // whether its sensor changed.
    output.data() = value;
    return true;
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

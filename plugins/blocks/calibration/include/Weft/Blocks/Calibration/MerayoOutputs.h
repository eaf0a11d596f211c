// The four outputs of the Merayo calibration blocks and what a calibration
// run pushes on them: the code always, the calibration only on success.
#pragma once

#include "Weft/Blocks/Calibration/MerayoComputer.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

namespace Weft
{
namespace Blocks
{

class MerayoOutputs
{
public:
    explicit MerayoOutputs(Core::Filter* owner);

    // Runs the computer on samples and pushes the result, stamped now.
    void calibrate(const MerayoComputer& computer, const CvxMatrixXd& samples);

private:
    Core::OutputPin<CvxMatrixXd> _gain;
    Core::OutputPin<CvxMatrixXd> _offset;
    Core::OutputPin<CvxMatrixXd> _stdNoiseNorm;
    Core::OutputPin<CvxMatrixXd> _diagnostic;
};

} // namespace Blocks
} // namespace Weft

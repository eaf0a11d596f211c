// The three outputs of a gain or offset estimator (parameters, quality,
// "diagnostic") and the run of the search that fills them.
#pragma once

#include "Weft/Blocks/Calibration/GainSearch.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"

#include <optional>
#include <string>

namespace Weft
{
namespace Blocks
{

class GainSearchOutputs
{
public:
    GainSearchOutputs(Core::Filter* owner, const std::string& parametersName,
                      const std::string& qualityName);

    // Runs MultiCube for mode 0 and Amoeba otherwise, then flushes the
    // quality, the parameters and "diagnostic" (1 when the search returned
    // true), stamped with when or else the current time. Settings with which
    // the search would not end log one error naming the block and the
    // setting, and nothing is pushed.
    void run(unsigned mode, const GainSearchProblem& problem, const MinimizerSettings& settings,
             std::optional<double> when);

private:
    void flush(Core::OutputPin<CvxMatrixXd>& pin, std::optional<double> when);

    const Core::Filter& _owner;
    Core::OutputPin<CvxMatrixXd> _parameters;
    Core::OutputPin<CvxMatrixXd> _quality;
    Core::OutputPin<CvxMatrixXd> _diagnostic;
};

} // namespace Blocks
} // namespace Weft

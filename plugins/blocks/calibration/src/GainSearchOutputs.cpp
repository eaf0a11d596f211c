/*
 * Runs the selected gain search and sends the point found, its quality and a 1 or 0 diagnostic
 * through three output pins. run() turns away settings that could keep a search from ending before
 * it starts one. The search writes straight into the data of the parameters pin.
 */
#include "Weft/Blocks/Calibration/GainSearchOutputs.h"

#include "Weft/Blocks/BlockLog.h"

namespace Weft
{
namespace Blocks
{

GainSearchOutputs::GainSearchOutputs(Core::Filter* owner, const std::string& parametersName,
                                     const std::string& qualityName)
    : _owner(*owner), _parameters(parametersName, owner), _quality(qualityName, owner),
      _diagnostic("diagnostic", owner)
{
    _parameters.data().setZero(1, 3);
    _quality.data().setZero(1, 1);
    _diagnostic.data().setZero(1, 1);
}

void GainSearchOutputs::run(unsigned mode, const GainSearchProblem& problem,
                            const MinimizerSettings& settings, std::optional<double> when)
{
    const std::string unbounded = settings.unboundedSetting();
    if (!unbounded.empty())
    {
        logBlockError(_owner, "the setting '" + unbounded + "' leaves the search without end");
        // Leaves before any pin is touched: the data keep their former contents and nothing is
        // flushed.
        return;
    }
    double quality = 0.0;
    // Mode 0 runs the grid; any other value runs the simplex.
    const bool found = mode == 0 ? searchMultiCube(problem, settings, _parameters.data(), quality)
                                 : searchAmoeba(problem, settings, _parameters.data(), quality);
    _quality.data().setConstant(1, 1, quality);
    flush(_quality, when);
    flush(_parameters, when);
    // A search that fails still flushes its quality and parameters, so this 0 is what tells
    // receivers not to take them as a found point.
    _diagnostic.data().setConstant(1, 1, found ? 1.0 : 0.0);
    flush(_diagnostic, when);
}

void GainSearchOutputs::flush(Core::OutputPin<CvxMatrixXd>& pin, std::optional<double> when)
{
    if (when)
        pin.flush(*when);
    else
        pin.flush();
}

} // namespace Blocks
} // namespace Weft

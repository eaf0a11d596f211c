#include "Weft/Blocks/SignalProcessing/FilterEllipticV1.h"

namespace Weft
{
namespace Blocks
{

FilterEllipticV1::FilterEllipticV1(const std::string& name)
    : IirDesignerBlock(name, {"LowRelFreq", 0.01, 1.0, 0.0001, 0.05},
                       {"HighRelFreq", 0.0, 1.0, 0.0001, 0.0}),
      _passRipple("Ripple BandPass", &properties()), _stopLevel("Ripple BandStop", &properties()),
      _reset("Reset", &properties()), _designer(IirLowPass, 1, 0.05, 0.5, -10.0, 0.0)
{
    _passRipple.setMinimum(0.1);
    _passRipple.setMaximum(10.0);
    _passRipple.setStep(0.01);
    _passRipple.set(0.5);
    _stopLevel.setMinimum(-60.0);
    _stopLevel.setMaximum(-0.1);
    _stopLevel.setStep(0.01);
    _stopLevel.set(-10.0);
    redesignOnChange(_passRipple);
    redesignOnChange(_stopLevel);
    resetOnCommand(_reset);
}

void FilterEllipticV1::setDesign(std::uint32_t bandType, std::uint32_t order, double lowEdge,
                                 double highEdge)
{
    _designer.setParameters(bandType, order, lowEdge, _passRipple.get(), _stopLevel.get(),
                            highEdge);
}

} // namespace Blocks
} // namespace Weft

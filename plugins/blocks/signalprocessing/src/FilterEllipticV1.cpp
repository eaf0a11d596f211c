#include "Weft/Blocks/SignalProcessing/FilterEllipticV1.h"

#include "Weft/Blocks/PropertyRange.h"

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
    setRange(_passRipple, 0.1, 10.0, 0.01, 0.5);
    setRange(_stopLevel, -60.0, -0.1, 0.01, -10.0);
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

#include "Weft/Blocks/SignalProcessing/PrototypeDesignerBlocks.h"

#include "Weft/Blocks/PropertyRange.h"

namespace Weft
{
namespace Blocks
{

namespace
{

const double defaultRipple = -0.5;

std::unique_ptr<Core::RangeProperty<double>> makeRipple(IirPrototype prototype,
                                                        Core::PropertyBag& bag)
{
    if (prototype != IirPrototype::Chebyshev)
        return nullptr;
    auto ripple = std::make_unique<Core::RangeProperty<double>>("Ripple", &bag);
    setRange(*ripple, -10.0, -0.1, 0.1, defaultRipple);
    return ripple;
}

} // namespace

PrototypeDesignerBlock::PrototypeDesignerBlock(const std::string& name, IirPrototype prototype)
    : IirDesignerBlock(name, {"LowRelativeCutOffFreq", 0.0, 1.0, 1e-6, 0.05},
                       {"HighRelativeCutOffFreq", 1e-6, 1.0, 1e-6, 0.1}),
      _ripple(makeRipple(prototype, properties())), _matchedZ("MatchedZ-Transform", &properties()),
      _reset("Reset", &properties()),
      _designer(prototype, IirLowPass, 1, true, 0.05, 0.1, defaultRipple)
{
    _matchedZ.set(true);
    if (_ripple)
        redesignOnChange(*_ripple);
    redesignOnChange(_matchedZ);
    resetOnCommand(_reset);
}

void PrototypeDesignerBlock::setDesign(std::uint32_t bandType, std::uint32_t order, double lowEdge,
                                       double highEdge)
{
    const bool matchedZ = _matchedZ.get();
    if (_ripple)
        _designer.setParameters(bandType, order, matchedZ, lowEdge, highEdge, _ripple->get());
    else
        _designer.setParameters(bandType, order, matchedZ, lowEdge, highEdge);
}

FilterBessel::FilterBessel(const std::string& name)
    : PrototypeDesignerBlock(name, IirPrototype::Bessel)
{
}

FilterButterworthV2::FilterButterworthV2(const std::string& name)
    : PrototypeDesignerBlock(name, IirPrototype::Butterworth)
{
}

FilterChebyshev::FilterChebyshev(const std::string& name)
    : PrototypeDesignerBlock(name, IirPrototype::Chebyshev)
{
}

} // namespace Blocks
} // namespace Weft

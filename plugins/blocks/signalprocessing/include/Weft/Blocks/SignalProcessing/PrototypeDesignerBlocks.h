// The Bessel, Butterworth and Chebyshev designer blocks: the designer
// skeleton with a choice of the matched-z or the bilinear transform, and for
// Chebyshev the pass-band ripple.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/IirDesignerBlock.h"
#include "Weft/Blocks/SignalProcessing/PrototypeIirDesigner.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>

namespace Weft
{
namespace Blocks
{

class PrototypeDesignerBlock : public IirDesignerBlock
{
protected:
    PrototypeDesignerBlock(const std::string& name, IirPrototype prototype);

    IirDesigner& designer() override { return _designer; }
    void setDesign(std::uint32_t bandType, std::uint32_t order, double lowEdge,
                   double highEdge) override;

private:
    // "Ripple", Chebyshev only; made before "MatchedZ-Transform".
    std::unique_ptr<Core::RangeProperty<double>> _ripple;
    Core::ValueProperty<bool> _matchedZ;
    Core::CommandProperty _reset;
    PrototypeIirDesigner _designer;
};

class FilterBessel : public PrototypeDesignerBlock
{
public:
    explicit FilterBessel(const std::string& name);
    WEFT_BLOCK_TYPE(FilterBessel)
};

class FilterButterworthV2 : public PrototypeDesignerBlock
{
public:
    explicit FilterButterworthV2(const std::string& name);
    WEFT_BLOCK_TYPE(FilterButterworthV2)
};

class FilterChebyshev : public PrototypeDesignerBlock
{
public:
    explicit FilterChebyshev(const std::string& name);
    WEFT_BLOCK_TYPE(FilterChebyshev)
};

} // namespace Blocks
} // namespace Weft

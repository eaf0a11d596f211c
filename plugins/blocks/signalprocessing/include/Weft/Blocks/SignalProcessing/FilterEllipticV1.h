// The elliptic designer block: the designer skeleton with the pass-band
// ripple and the stop-band level; the design is always bilinear.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/SignalProcessing/EllipticIirDesigner.h"
#include "Weft/Blocks/SignalProcessing/IirDesignerBlock.h"

namespace Weft
{
namespace Blocks
{

class FilterEllipticV1 : public IirDesignerBlock
{
public:
    explicit FilterEllipticV1(const std::string& name);
    WEFT_BLOCK_TYPE(FilterEllipticV1)

protected:
    IirDesigner& designer() override { return _designer; }
    void setDesign(std::uint32_t bandType, std::uint32_t order, double lowEdge,
                   double highEdge) override;

private:
    Core::RangeProperty<double> _passRipple;
    Core::RangeProperty<double> _stopLevel;
    Core::CommandProperty _reset;
    EllipticIirDesigner _designer;
};

} // namespace Blocks
} // namespace Weft

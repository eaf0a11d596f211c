// The public array maths plug-in "ArrayMath".
#include "ArrayBlocks/ArrayMathBlocks.h"
#include "ArrayBlocks/FilterArrayCompare.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// Registers ten blocks in its constructor and adds no other behaviour.
class ArrayMathPlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayMathPlugin() : BlockPlugin({"ArrayMath", "1.2.4", "Tue 06/27/2017"})
    {
        // The first two are built on FilterArrayCompare; the other eight get their implementation
        // from WEFT_FUNCTOR_BLOCK_IMPL in ArrayMathLeaves.cpp.
        addBlocks<FilterArrayEqual, FilterArrayIsApprox, FilterArrayNorm, FilterCWiseCube,
                  FilterCWiseDegToRad, FilterCWiseInv, FilterCWiseLog10, FilterCWiseLog2,
                  FilterCWiseRadToDeg, FilterCWiseSign>();
    }
};

} // namespace ArrayBlocks

WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayMathPlugin)

// The internal array maths plug-in "ArrayMathInternal".
#include "ArrayBlocks/ArrayMathInternalBlocks.h"
#include "ArrayBlocks/FilterCWiseClamp.h"
#include "ArrayBlocks/FilterVectorWise.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// Holds no state of its own; constructing it describes the plug-in to the base class and registers
// the element-wise and vector-wise filters.
class ArrayMathInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayMathInternalPlugin() : BlockPlugin({"ArrayMathInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // FilterCWiseThreshold and FilterCWiseSaturate both run the clamp in FilterCWiseClamp,
        // while FilterColWiseMult, FilterRowWiseSub and FilterRowWiseAdd share FilterVectorWise,
        // so a change to either base reaches several entries here. The list has no block in common
        // with that of ArrayMathPlugin.
        addBlocks<
            FilterCWiseThreshold, FilterCWiseMinus, FilterCWisePlus, FilterCWiseProduct,
            FilterCWiseQuotient, FilterCWiseSaturate, FilterCWiseScalarPow, FilterCWiseScalarAdd,
            FilterCWiseScalarProduct, FilterCWiseScalarQuotient, FilterCWiseScalarSub,
            FilterColWiseMult, FilterRowWiseSub, FilterRowWiseAdd, FilterCWiseAbs, FilterCWiseACos,
            FilterCWiseAdd, FilterCWiseASin, FilterCWiseATan, FilterCWiseAtan2, FilterCWiseCeil,
            FilterCWiseCos, FilterCWiseCosh, FilterCWiseDiv, FilterCWiseEqual, FilterCWiseExp,
            FilterCWiseFloor, FilterCWiseGreater, FilterCWiseGreaterEqual, FilterCWiseLess,
            FilterCWiseLessEqual, FilterCWiseLn, FilterCWiseMod, FilterCWiseMult,
            FilterCWiseNotEqual, FilterCWisePow, FilterCWiseRound, FilterCWiseSin, FilterCWiseSinh,
            FilterCWiseSqr, FilterCWiseSqrt, FilterCWiseSub, FilterCWiseTan, FilterCWiseTanh>();
    }
};

} // namespace ArrayBlocks

WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayMathInternalPlugin)

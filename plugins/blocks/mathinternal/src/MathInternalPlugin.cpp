// The internal general maths plug-in: logic, bits, reductions, generators,
// sorting, the matrix exponential and the logic state blocks.
#include "MathInternal/FilterLatch.h"
#include "MathInternal/FilterLatchRS.h"
#include "MathInternal/FilterMask.h"
#include "MathInternal/GeneralFunctorBlocks.h"
#include "MathInternal/LogicSources.h"
#include "Weft/Blocks/BlockPlugin.h"

class MathInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    MathInternalPlugin() : BlockPlugin({"MathInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // Alphabetical, then the two whole-array tests.
        addBlocks<FilterArrayAscendingSort, FilterArrayDescendingSort, FilterArrayProduct,
                  FilterArraySetConstant, FilterArraySetIdentity, FilterArraySetRandom,
                  FilterColWiseAll, FilterColWiseAny, FilterColWiseNorm, FilterColWiseSqrNorm,
                  FilterCWiseAll, FilterCWiseAnd, FilterCWiseAny, FilterCWiseBitAnd,
                  FilterCWiseBitLeftShift, FilterCWiseBitNot, FilterCWiseBitOr,
                  FilterCWiseBitRightShift, FilterCWiseBitXor, FilterCWiseNand, FilterCWiseNeg,
                  FilterCWiseNor, FilterCWiseNot, FilterCWiseOr, FilterCWiseXnor, FilterCWiseXor,
                  FilterFalse, FilterLatch, FilterLatchRS, FilterMask, FilterMatrixExp,
                  FilterMatrixSqrNorm, FilterRowWiseAll, FilterRowWiseAny, FilterRowWiseNorm,
                  FilterRowWiseSqrNorm, FilterTrue, FilterArrayAll, FilterArrayAny>();
    }
};

WEFT_BLOCK_PLUGIN(MathInternalPlugin)

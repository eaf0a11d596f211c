// The internal general maths plug-in: logic, bits, reductions, generators,
// sorting, the matrix exponential, logic state, fixed point, matrix
// statistics, principal components and vector generators.
#include "MathInternal/FilterCWiseSetPrecision.h"
#include "MathInternal/FilterLatch.h"
#include "MathInternal/FilterLatchRS.h"
#include "MathInternal/FilterMask.h"
#include "MathInternal/FilterMatrixPCA.h"
#include "MathInternal/FixedPointScaling.h"
#include "MathInternal/GeneralFunctorBlocks.h"
#include "MathInternal/LogicSources.h"
#include "MathInternal/MatrixStatisticsBlocks.h"
#include "MathInternal/VectorGenerators.h"
#include "Weft/Blocks/BlockPlugin.h"

// Announces the plug-in and lists its block types. Everything happens in the constructor: the base
// class first gets the identity strings, then the blocks are added.
class MathInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    // The fixed-point tests open their harness with a plug-in name that ends in the same version,
    // so keep the two in step. A new block needs its header included above and its class in the
    // list below; the tests create blocks by these class names, so renaming a class also changes
    // what they must ask for.
    MathInternalPlugin() : BlockPlugin({"MathInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // Alphabetical, then the two whole-array tests.
        addBlocks<FilterArrayAscendingSort, FilterArrayDescendingSort, FilterArrayProduct,
                  FilterArraySetConstant, FilterArraySetIdentity, FilterArraySetRandom,
                  FilterColWiseAll, FilterColWiseAny, FilterColWiseNorm, FilterColWiseSqrNorm,
                  FilterCWiseAll, FilterCWiseAnd, FilterCWiseAny, FilterCWiseBitAnd,
                  FilterCWiseBitLeftShift, FilterCWiseBitNot, FilterCWiseBitOr,
                  FilterCWiseBitRightShift, FilterCWiseBitXor, FilterCWiseNand, FilterCWiseNeg,
                  FilterCWiseNor, FilterCWiseNot, FilterCWiseOr, FilterCWiseSetPrecision,
                  FilterCWiseToFixedPoint, FilterCWiseToFloatingPoint, FilterCWiseXnor,
                  FilterCWiseXor, FilterFalse, FilterLatch, FilterLatchRS, FilterMask,
                  FilterMatrixCentering, FilterMatrixExp, FilterMatrixNorm, FilterMatrixPCA,
                  FilterMatrixSizeable, FilterMatrixSqrNorm, FilterMatrixStandardize,
                  FilterRotationMatrixGenerator, FilterRowWiseAll, FilterRowWiseAny,
                  FilterRowWiseNorm, FilterRowWiseSqrNorm, FilterTrue, FilterVector3Generator,
                  FilterArrayAll, FilterArrayAny>();
    }
};

// Stands after the class because it takes the class by name, and must follow any renaming.
WEFT_BLOCK_PLUGIN(MathInternalPlugin)

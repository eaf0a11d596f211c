// The internal array statistics plug-in "ArrayStatsInternal".
#include "ArrayBlocks/ArrayStatsInternalBlocks.h"
#include "ArrayBlocks/FilterArrayMoment.h"
#include "ArrayBlocks/FilterCovariances.h"
#include "ArrayBlocks/FilterHistogram.h"
#include "ArrayBlocks/FilterMovingWindow.h"
#include "ArrayBlocks/FilterRunningStatistics.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// Registers its blocks on construction; the blocks that gather samples over time keep them in
// their own members, not here.
class ArrayStatsInternalPlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayStatsInternalPlugin() : BlockPlugin({"ArrayStatsInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // Two families are split between this list and that of ArrayStatsPlugin. FilterMeanCoeff
        // and FilterStandardDeviation are here but FilterArrayMean and FilterStdev there; the
        // three column covariance blocks are here but the two-array FilterCovariance there.
        addBlocks<FilterCorrelation, FilterCovarianceMatrix, FilterCWiseMax, FilterCWiseMin,
                  FilterHistogram, FilterLinearRegression2d, FilterMean, FilterMedian,
                  FilterSampleCovariance, FilterStatistics, FilterArraySum, FilterMeanCoeff,
                  FilterStandardDeviation, FilterArrayExtrema, FilterColWiseMax, FilterColWiseMin,
                  FilterColWiseSum, FilterCWiseSum, FilterArrayMax, FilterArrayMin,
                  FilterRowWiseMax, FilterRowWiseMin, FilterRowWiseSum>();
    }
};

} // namespace ArrayBlocks

WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayStatsInternalPlugin)

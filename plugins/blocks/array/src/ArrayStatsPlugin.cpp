// The public array statistics plug-in "ArrayStats".
#include "ArrayBlocks/ArrayStatsBlocks.h"
#include "ArrayBlocks/FilterArrayMoment.h"
#include "ArrayBlocks/FilterCovariances.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// Registers the row, column and whole-array statistics on construction.
class ArrayStatsPlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayStatsPlugin() : BlockPlugin({"ArrayStats", "1.2.4", "Tue 06/27/2017"})
    {
        // FilterArrayMean and FilterStdev compute the same as FilterMeanCoeff and
        // FilterStandardDeviation of ArrayStatsInternalPlugin, under other pin names, so both
        // plug-ins follow a change to FilterArrayMoment.
        addBlocks<FilterColWiseCumSum, FilterColWiseMean, FilterColWiseStdev, FilterColWiseVariance,
                  FilterCovariance, FilterArrayMean, FilterRowWiseCumSum, FilterRowWiseMean,
                  FilterRowWiseStdev, FilterRowWiseVariance, FilterStdev>();
    }
};

} // namespace ArrayBlocks

WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayStatsPlugin)

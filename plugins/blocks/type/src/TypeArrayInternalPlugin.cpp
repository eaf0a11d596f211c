// The internal array-shaping plug-in: the full tool set, older and newer names.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Concatenate.h"
#include "Weft/Blocks/Extraction.h"
#include "Weft/Blocks/FilterLockableSlidingWindow.h"
#include "Weft/Blocks/FilterMergeData.h"
#include "Weft/Blocks/FilterSetAt.h"
#include "Weft/Blocks/FilterSlidingWindow.h"
#include "Weft/Blocks/FilterWindow.h"
#include "Weft/Blocks/Generators.h"
#include "Weft/Blocks/Selection.h"
#include "Weft/Blocks/Shape.h"

namespace Weft
{
namespace Blocks
{

// Shares the Concatenate, Extraction, Generators and Selection headers with TypeArrayPlugin, but
// the two lists have no block in common. When adding a block from one of these headers, choose the
// list on purpose.
class TypeArrayInternalPlugin : public BlockPlugin
{
public:
    TypeArrayInternalPlugin() : BlockPlugin({"TypeArrayInternal", "1.3.4", "Tue 06/27/2017"})
    {
        // Similar names are separate entries here: FilterMatrixSize and FilterSize are both
        // registered, and so are FilterMatrixResize and FilterReshape.
        addBlocks<FilterLockableSlidingWindow, FilterMergeData, FilterSetAt, FilterBooleanGenerator,
                  FilterConstantGenerator, FilterBlockExtract, FilterBlockInsert,
                  FilterMatrixConcatenate, FilterMatrixResize, FilterMatrixSize, FilterReshape,
                  FilterSelectCol, FilterSelectRow, FilterSize, FilterSlidingWindow,
                  FilterWindow>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeArrayInternalPlugin)

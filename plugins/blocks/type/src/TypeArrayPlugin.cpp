// The public array-shaping plug-in.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Concatenate.h"
#include "Weft/Blocks/Extraction.h"
#include "Weft/Blocks/Generators.h"
#include "Weft/Blocks/Selection.h"

namespace Weft
{
namespace Blocks
{

// Registers the general concatenate, extract, insert and select blocks, while the matrix, row and
// column variants are listed in TypeArrayInternalPlugin.
class TypeArrayPlugin : public BlockPlugin
{
public:
    TypeArrayPlugin() : BlockPlugin({"TypeArray", "1.3.4", "Tue 06/27/2017"})
    {
        addBlocks<FilterConcatenate, FilterExtract, FilterFind, FilterInsert, FilterLineSpace,
                  FilterLineStep, FilterArrayGenerator, FilterSelectData, FilterSelectMask>();
    }
};

} // namespace Blocks
} // namespace Weft

// Stands outside the namespaces, so the class name is written in full.
WEFT_BLOCK_PLUGIN(Weft::Blocks::TypeArrayPlugin)

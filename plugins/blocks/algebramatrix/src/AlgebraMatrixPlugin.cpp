// The public matrix algebra plug-in.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/MatrixArithmetic.h"

namespace Weft
{
namespace Blocks
{

// Offers four arithmetic blocks. They have their own type names, so they stay distinct from
// internal counterparts such as FilterMatrixCross, whose result is a column, not a row.
class AlgebraMatrixPlugin : public BlockPlugin
{
public:
    AlgebraMatrixPlugin() : BlockPlugin({"AlgebraMatrix", "1.2.4", "Tue 06/27/2017"})
    {
        addBlocks<FilterMatrixCrossProduct, FilterMatrixDiagCreate, FilterMatrixDiagExtract,
                  FilterMatrixPseudoInverse>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::AlgebraMatrixPlugin)

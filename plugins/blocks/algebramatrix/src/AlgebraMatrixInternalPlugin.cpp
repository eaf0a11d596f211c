// The internal matrix algebra plug-in.
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/Decompositions.h"
#include "Weft/Blocks/MatrixArithmetic.h"

namespace Weft
{
namespace Blocks
{

// Gathers the decompositions and most of the double-precision arithmetic blocks under one plug-in.
class AlgebraMatrixInternalPlugin : public BlockPlugin
{
public:
    AlgebraMatrixInternalPlugin()
        : BlockPlugin({"AlgebraMatrixInternal", "1.2.4", "Tue 06/27/2017"})
    {
        // Pairs such as FilterMatrixInv and FilterMatrixInverse share a compute() and differ only
        // in pin names, but FilterMatrixDet and FilterMatrixDeterminant do not: an empty matrix is
        // refused by the first and gives 1 from the second.
        addBlocks<FilterMatrixCholesky, FilterMatrixHessenberg, FilterMatrixLU, FilterMatrixQR,
                  FilterMatrixSVD, FilterMatrixTriu, FilterMatrixEigen, FilterMatrixChol,
                  FilterMatrixCross, FilterMatrixDet, FilterMatrixDiag, FilterMatrixDiagonal,
                  FilterMatrixEigenSolver, FilterMatrixInv, FilterMatrixProduct,
                  FilterMatrixPseudoInv, FilterScalarProduct, FilterMatrixDeterminant,
                  FilterMatrixDotProduct, FilterMatrixInverse, FilterMatrixMult, FilterMatrixTrace,
                  FilterMatrixTranspose>();
    }
};

} // namespace Blocks
} // namespace Weft

WEFT_BLOCK_PLUGIN(Weft::Blocks::AlgebraMatrixInternalPlugin)

// The embeddable array maths plug-in "ArrayMathEmbeddable".
#include "ArrayBlocks/ArrayMathEmbeddableBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"

namespace ArrayBlocks
{

// The constructor does all the work: it gives the base class the plug-in's name, version and date
// text, then registers the block types.
class ArrayMathEmbeddablePlugin : public Weft::Blocks::BlockPlugin
{
public:
    ArrayMathEmbeddablePlugin() : BlockPlugin({"ArrayMathEmbeddable", "1.2.4", "Tue 06/27/2017"})
    {
        // The blocks are template arguments, so a new one has to be declared by the included
        // header and named here before this plug-in offers it.
        addBlocks<BlockAdd, BlockCos, BlockSin, BlockTan, BlockCosh, BlockSinh, BlockTanh,
                  BlockACos, BlockASin, BlockATan, BlockATan2, BlockAbs, BlockExp, BlockLn,
                  BlockSqr, BlockSqrt, BlockCeil, BlockFloor, BlockRound, BlockNeg, BlockNot,
                  BlockOr, BlockAnd, BlockMult, BlockSub, BlockDiv, BlockMod, BlockPow, BlockLess,
                  BlockLessEqual, BlockGreater, BlockGreaterEqual, BlockEqual, BlockNotEqual,
                  BlockRowWiseProduct, BlockColWiseProduct, BlockArrayProduct, BlockRowWiseAnd,
                  BlockColWiseAnd, BlockArrayAnd, BlockRowWiseOr, BlockColWiseOr, BlockArrayOr,
                  BlockConstantE, BlockConstantPi, BlockConstantSqrt2, BlockConstantLn2,
                  BlockConstantLn10>();
    }
};

} // namespace ArrayBlocks

// The macro stands outside the namespace, so the class is named in full.
WEFT_BLOCK_PLUGIN(ArrayBlocks::ArrayMathEmbeddablePlugin)

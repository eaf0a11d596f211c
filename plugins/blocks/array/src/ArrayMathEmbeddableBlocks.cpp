/*
 * Supplies the out-of-line definitions of the array math blocks, so that their constructors and
 * type names are compiled here once. No arithmetic appears here: the lists only name classes. The
 * constant blocks at the end go through a local macro, because their constructor hands its base a
 * number as well as the block's name. For these, getType() forwards to getTypeName(), so asking an
 * object and asking its class give the same string.
 */
#include "ArrayBlocks/ArrayMathEmbeddableBlocks.h"

namespace ArrayBlocks
{

// An entry here passes nothing but a class name, so a change to what a block computes does not
// belong in this list. The constants further down take their type string from the spelling of the
// macro argument: BlockConstantLn2 reports "BlockConstantLn2" and gives its base
// 0.6931471805599453. Renaming such a class therefore also changes the string, which matters to
// whatever looks the type up by name.
WEFT_FUNCTOR_BLOCK_IMPL(BlockNeg)
WEFT_FUNCTOR_BLOCK_IMPL(BlockNot)
WEFT_FUNCTOR_BLOCK_IMPL(BlockAbs)
WEFT_FUNCTOR_BLOCK_IMPL(BlockSqr)
WEFT_FUNCTOR_BLOCK_IMPL(BlockCos)
WEFT_FUNCTOR_BLOCK_IMPL(BlockCosh)
WEFT_FUNCTOR_BLOCK_IMPL(BlockSin)
WEFT_FUNCTOR_BLOCK_IMPL(BlockSinh)
WEFT_FUNCTOR_BLOCK_IMPL(BlockTan)
WEFT_FUNCTOR_BLOCK_IMPL(BlockTanh)
WEFT_FUNCTOR_BLOCK_IMPL(BlockACos)
WEFT_FUNCTOR_BLOCK_IMPL(BlockASin)
WEFT_FUNCTOR_BLOCK_IMPL(BlockATan)
WEFT_FUNCTOR_BLOCK_IMPL(BlockExp)
WEFT_FUNCTOR_BLOCK_IMPL(BlockLn)
WEFT_FUNCTOR_BLOCK_IMPL(BlockSqrt)
WEFT_FUNCTOR_BLOCK_IMPL(BlockCeil)
WEFT_FUNCTOR_BLOCK_IMPL(BlockFloor)
WEFT_FUNCTOR_BLOCK_IMPL(BlockRound)

WEFT_FUNCTOR_BLOCK_IMPL(BlockAdd)
WEFT_FUNCTOR_BLOCK_IMPL(BlockSub)
WEFT_FUNCTOR_BLOCK_IMPL(BlockMult)
WEFT_FUNCTOR_BLOCK_IMPL(BlockDiv)
WEFT_FUNCTOR_BLOCK_IMPL(BlockMod)
WEFT_FUNCTOR_BLOCK_IMPL(BlockLess)
WEFT_FUNCTOR_BLOCK_IMPL(BlockLessEqual)
WEFT_FUNCTOR_BLOCK_IMPL(BlockGreater)
WEFT_FUNCTOR_BLOCK_IMPL(BlockGreaterEqual)
WEFT_FUNCTOR_BLOCK_IMPL(BlockEqual)
WEFT_FUNCTOR_BLOCK_IMPL(BlockNotEqual)
WEFT_FUNCTOR_BLOCK_IMPL(BlockAnd)
WEFT_FUNCTOR_BLOCK_IMPL(BlockOr)
WEFT_FUNCTOR_BLOCK_IMPL(BlockPow)
WEFT_FUNCTOR_BLOCK_IMPL(BlockATan2)

WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseProduct)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseProduct)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArrayProduct)
WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseAnd)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseAnd)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArrayAnd)
WEFT_FUNCTOR_BLOCK_IMPL(BlockRowWiseOr)
WEFT_FUNCTOR_BLOCK_IMPL(BlockColWiseOr)
WEFT_FUNCTOR_BLOCK_IMPL(BlockArrayOr)

#define ARRAY_CONSTANT_BLOCK_IMPL(Name, value)                                                     \
    Name::Name(const std::string& name) : FunctorBase(name, value) {}                              \
    const char* Name::getTypeName()                                                                \
    {                                                                                              \
        return #Name;                                                                              \
    }                                                                                              \
    const char* Name::getType() const                                                              \
    {                                                                                              \
        return getTypeName();                                                                      \
    }

// The doubles nearest to e, pi, sqrt(2), ln 2 and ln 10.
ARRAY_CONSTANT_BLOCK_IMPL(BlockConstantE, 2.718281828459045)
ARRAY_CONSTANT_BLOCK_IMPL(BlockConstantPi, 3.141592653589793)
ARRAY_CONSTANT_BLOCK_IMPL(BlockConstantSqrt2, 1.4142135623730951)
ARRAY_CONSTANT_BLOCK_IMPL(BlockConstantLn2, 0.6931471805599453)
ARRAY_CONSTANT_BLOCK_IMPL(BlockConstantLn10, 2.302585092994046)

} // namespace ArrayBlocks

// The embeddable array maths block types: element-wise functions of one or
// two arrays, products and logical reductions, and constants.
#pragma once

#include "ArrayBlocks/EmbeddableBlocks.h"

namespace ArrayBlocks
{

// Binds block names to templates that carry an element operator from Op, so a block's arithmetic
// is changed in the operator and its array handling in the template. The row, column and
// whole-array products and logical reductions reuse the two-argument operators as fold steps: with
// Op::Mult a running 6 and an element 4 give 24. Op::Mod follows the sign of its second operand,
// so -7 and 3 give 2, and Op::ATan2 takes the ordinate first, so 1 and 0 give pi/2. The constant
// blocks share one base without an operator, so their values are not chosen here.
WEFT_FUNCTOR_BLOCK(BlockNeg, BlockUnaryOp<Op::Neg>)
WEFT_FUNCTOR_BLOCK(BlockNot, BlockUnaryOp<Op::Not>)
WEFT_FUNCTOR_BLOCK(BlockAbs, BlockUnaryOp<Op::Abs>)
WEFT_FUNCTOR_BLOCK(BlockSqr, BlockUnaryOp<Op::Sqr>)
WEFT_FUNCTOR_BLOCK(BlockCos, BlockUnaryOpFloat<Op::Cos>)
WEFT_FUNCTOR_BLOCK(BlockCosh, BlockUnaryOpFloat<Op::Cosh>)
WEFT_FUNCTOR_BLOCK(BlockSin, BlockUnaryOpFloat<Op::Sin>)
WEFT_FUNCTOR_BLOCK(BlockSinh, BlockUnaryOpFloat<Op::Sinh>)
WEFT_FUNCTOR_BLOCK(BlockTan, BlockUnaryOpFloat<Op::Tan>)
WEFT_FUNCTOR_BLOCK(BlockTanh, BlockUnaryOpFloat<Op::Tanh>)
WEFT_FUNCTOR_BLOCK(BlockACos, BlockUnaryOpFloat<Op::ACos>)
WEFT_FUNCTOR_BLOCK(BlockASin, BlockUnaryOpFloat<Op::ASin>)
WEFT_FUNCTOR_BLOCK(BlockATan, BlockUnaryOpFloat<Op::ATan>)
WEFT_FUNCTOR_BLOCK(BlockExp, BlockUnaryOpFloat<Op::Exp>)
WEFT_FUNCTOR_BLOCK(BlockLn, BlockUnaryOpFloat<Op::Ln>)
WEFT_FUNCTOR_BLOCK(BlockSqrt, BlockUnaryOpFloat<Op::Sqrt>)
WEFT_FUNCTOR_BLOCK(BlockCeil, BlockUnaryOpFloat<Op::Ceil>)
WEFT_FUNCTOR_BLOCK(BlockFloor, BlockUnaryOpFloat<Op::Floor>)
WEFT_FUNCTOR_BLOCK(BlockRound, BlockUnaryOpFloat<Op::Round>)

WEFT_FUNCTOR_BLOCK(BlockAdd, BlockBinaryOp<Op::Add>)
WEFT_FUNCTOR_BLOCK(BlockSub, BlockBinaryOp<Op::Sub>)
WEFT_FUNCTOR_BLOCK(BlockMult, BlockBinaryOp<Op::Mult>)
WEFT_FUNCTOR_BLOCK(BlockDiv, BlockBinaryOp<Op::Div>)
WEFT_FUNCTOR_BLOCK(BlockMod, BlockBinaryOp<Op::Mod>)
WEFT_FUNCTOR_BLOCK(BlockLess, BlockBinaryOp<Op::Less>)
WEFT_FUNCTOR_BLOCK(BlockLessEqual, BlockBinaryOp<Op::LessEqual>)
WEFT_FUNCTOR_BLOCK(BlockGreater, BlockBinaryOp<Op::Greater>)
WEFT_FUNCTOR_BLOCK(BlockGreaterEqual, BlockBinaryOp<Op::GreaterEqual>)
WEFT_FUNCTOR_BLOCK(BlockEqual, BlockBinaryOp<Op::Equal>)
WEFT_FUNCTOR_BLOCK(BlockNotEqual, BlockBinaryOp<Op::NotEqual>)
WEFT_FUNCTOR_BLOCK(BlockAnd, BlockBinaryOp<Op::And>)
WEFT_FUNCTOR_BLOCK(BlockOr, BlockBinaryOp<Op::Or>)
WEFT_FUNCTOR_BLOCK(BlockPow, BlockBinaryOpFloat<Op::Pow>)
WEFT_FUNCTOR_BLOCK(BlockATan2, BlockBinaryOpFloat<Op::ATan2>)

WEFT_FUNCTOR_BLOCK(BlockRowWiseProduct, BlockRowWiseBinary<Op::Mult>)
WEFT_FUNCTOR_BLOCK(BlockColWiseProduct, BlockColWiseBinary<Op::Mult>)
WEFT_FUNCTOR_BLOCK(BlockArrayProduct, BlockArrayWiseBinary<Op::Mult>)
WEFT_FUNCTOR_BLOCK(BlockRowWiseAnd, BlockRowWiseBinary<Op::And>)
WEFT_FUNCTOR_BLOCK(BlockColWiseAnd, BlockColWiseBinary<Op::And>)
WEFT_FUNCTOR_BLOCK(BlockArrayAnd, BlockArrayWiseBinary<Op::And>)
WEFT_FUNCTOR_BLOCK(BlockRowWiseOr, BlockRowWiseBinary<Op::Or>)
WEFT_FUNCTOR_BLOCK(BlockColWiseOr, BlockColWiseBinary<Op::Or>)
WEFT_FUNCTOR_BLOCK(BlockArrayOr, BlockArrayWiseBinary<Op::Or>)

WEFT_FUNCTOR_BLOCK(BlockConstantE, BlockConstantBase)
WEFT_FUNCTOR_BLOCK(BlockConstantPi, BlockConstantBase)
WEFT_FUNCTOR_BLOCK(BlockConstantSqrt2, BlockConstantBase)
WEFT_FUNCTOR_BLOCK(BlockConstantLn2, BlockConstantBase)
WEFT_FUNCTOR_BLOCK(BlockConstantLn10, BlockConstantBase)

} // namespace ArrayBlocks

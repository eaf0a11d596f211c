// The "TestEmbeddable" plug-in: the embeddable maths, statistics, flow and
// array-shaping blocks again under one plug-in name, with a code-free C-code
// block. Type names are those of the plug-ins the blocks come from.
#include "QuillbenchVersion.h"
#include "TestEmbeddable/TestEmbeddableBlocks.h"

#include "ArrayBlocks/ArrayMathEmbeddableBlocks.h"
#include "ArrayBlocks/ArrayStatsEmbeddableBlocks.h"
#include "Weft/Blocks/BlockPlugin.h"
#include "Weft/Blocks/EmbeddableShapeBlocks.h"
#include "Weft/Blocks/Flow/EmbeddableGates.h"

namespace TestEmbeddable
{

using namespace ArrayBlocks;
using Weft::Blocks::BlockCols;
using Weft::Blocks::BlockColSlice;
using Weft::Blocks::BlockElse;
using Weft::Blocks::BlockExist;
using Weft::Blocks::BlockForceValueIfEmpty;
using Weft::Blocks::BlockHConcat;
using Weft::Blocks::BlockIdentity;
using Weft::Blocks::BlockIf;
using Weft::Blocks::BlockJoin;
using Weft::Blocks::BlockReemit;
using Weft::Blocks::BlockReshape;
using Weft::Blocks::BlockRows;
using Weft::Blocks::BlockRowSlice;
using Weft::Blocks::BlockSize;
using Weft::Blocks::BlockSwitch;
using Weft::Blocks::BlockValue;
using Weft::Blocks::BlockValueIfExist;
using Weft::Blocks::BlockValueIfTrue;
using Weft::Blocks::BlockVConcat;

// The constructor does all the work here. Unqualified BlockFeedback, BlockDelay and BlockCCode
// mean the classes of this namespace: the using-declarations above leave out the first two on
// purpose of that meaning, since one for Weft::Blocks::BlockDelay would clash with the class
// declared here.
class TestEmbeddablePlugin : public Weft::Blocks::BlockPlugin
{
public:
    // The name and version are what a flow gives to pick this plug-in's factories. The test
    // compares all three texts, so a change here needs the same change there.
    TestEmbeddablePlugin() : BlockPlugin({"TestEmbeddable", QB_BENCH_VERSION, "Tue 06/27/2017"})
    {
        // The constant blocks and the row, column and whole-array reductions go in with the
        // element-wise maths: 57 types, BlockCCode first. The expected list in the test follows
        // the order of these three calls.
        addBlocks<BlockCCode, BlockAdd, BlockCos, BlockSin, BlockTan, BlockCosh, BlockSinh,
                  BlockTanh, BlockACos, BlockASin, BlockATan, BlockATan2, BlockAbs, BlockExp,
                  BlockSqr, BlockSqrt, BlockCeil, BlockFloor, BlockRound, BlockNeg, BlockNot,
                  BlockOr, BlockAnd, BlockMult, BlockSub, BlockDiv, BlockMod, BlockPow, BlockLess,
                  BlockLessEqual, BlockGreater, BlockGreaterEqual, BlockEqual, BlockNotEqual,
                  BlockRowWiseProduct, BlockColWiseProduct, BlockArrayProduct, BlockRowWiseAnd,
                  BlockColWiseAnd, BlockArrayAnd, BlockRowWiseOr, BlockColWiseOr, BlockArrayOr,
                  BlockConstantE, BlockConstantPi, BlockConstantSqrt2, BlockConstantLn2,
                  BlockConstantLn10, BlockRowWiseSum, BlockColWiseSum, BlockArraySum,
                  BlockRowWiseMin, BlockColWiseMin, BlockArrayMin, BlockRowWiseMax, BlockColWiseMax,
                  BlockArrayMax>();
        // Twelve flow types. BlockFeedback and BlockDelay are registered with this plug-in's own
        // passes, the other ten as the flow headers define them.
        addBlocks<BlockIf, BlockElse, BlockJoin, BlockSwitch, BlockValue, BlockValueIfTrue,
                  BlockValueIfExist, BlockFeedback, BlockForceValueIfEmpty, BlockExist, BlockDelay,
                  BlockReemit>();
        // Nine shape types, which bring the total to 57 + 12 + 9 = 78, the count the test asserts.
        addBlocks<BlockRows, BlockCols, BlockIdentity, BlockHConcat, BlockVConcat, BlockSize,
                  BlockColSlice, BlockRowSlice, BlockReshape>();
    }
};

} // namespace TestEmbeddable

// Stands outside the namespace, so the class is named in full.
WEFT_BLOCK_PLUGIN(TestEmbeddable::TestEmbeddablePlugin)

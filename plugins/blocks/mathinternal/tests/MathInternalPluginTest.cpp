// What the internal maths plug-in registers, and how it describes itself.
#include "BlockTest/BlockHarness.h"
#include "BlockTest/PluginCheck.h"

#include <gtest/gtest.h>

namespace
{

// Compares the description of the loaded plug-in with a literal one: its name, version, date text
// and the list of block types. The type names are the strings that the other tests pass to
// harness.create, so renaming a block means changing it here and in each table that uses it. The
// version stands both in the module name and in the description, so the two have to change
// together, as do the module names in the other fixtures.
TEST(MathInternalPluginTest, registersItsBlockTypesInOrder)
{
    // The harness is local because this one test needs no fixture. It stays alive through the
    // whole check, which reads the plug-in through it.
    BlockTest::BlockHarness harness("WeftPluginMathInternal-1.2.4");
    // The order of the names is part of the expectation. They run alphabetically without regard to
    // case, so FilterColWiseSqrNorm comes before FilterCWiseAll, up to FilterVector3Generator.
    // FilterArrayAll and FilterArrayAny then stand at the end and not beside the other FilterArray
    // names. Sorting the whole list would therefore break the match, and a new block belongs at
    // the place where the plug-in registers it.
    BlockTest::expectPluginDescription(harness, {"MathInternal",
                                                 "1.2.4",
                                                 "Tue 06/27/2017",
                                                 {"FilterArrayAscendingSort",
                                                  "FilterArrayDescendingSort",
                                                  "FilterArrayProduct",
                                                  "FilterArraySetConstant",
                                                  "FilterArraySetIdentity",
                                                  "FilterArraySetRandom",
                                                  "FilterColWiseAll",
                                                  "FilterColWiseAny",
                                                  "FilterColWiseNorm",
                                                  "FilterColWiseSqrNorm",
                                                  "FilterCWiseAll",
                                                  "FilterCWiseAnd",
                                                  "FilterCWiseAny",
                                                  "FilterCWiseBitAnd",
                                                  "FilterCWiseBitLeftShift",
                                                  "FilterCWiseBitNot",
                                                  "FilterCWiseBitOr",
                                                  "FilterCWiseBitRightShift",
                                                  "FilterCWiseBitXor",
                                                  "FilterCWiseNand",
                                                  "FilterCWiseNeg",
                                                  "FilterCWiseNor",
                                                  "FilterCWiseNot",
                                                  "FilterCWiseOr",
                                                  "FilterCWiseSetPrecision",
                                                  "FilterCWiseToFixedPoint",
                                                  "FilterCWiseToFloatingPoint",
                                                  "FilterCWiseXnor",
                                                  "FilterCWiseXor",
                                                  "FilterFalse",
                                                  "FilterLatch",
                                                  "FilterLatchRS",
                                                  "FilterMask",
                                                  "FilterMatrixCentering",
                                                  "FilterMatrixExp",
                                                  "FilterMatrixNorm",
                                                  "FilterMatrixPCA",
                                                  "FilterMatrixSizeable",
                                                  "FilterMatrixSqrNorm",
                                                  "FilterMatrixStandardize",
                                                  "FilterRotationMatrixGenerator",
                                                  "FilterRowWiseAll",
                                                  "FilterRowWiseAny",
                                                  "FilterRowWiseNorm",
                                                  "FilterRowWiseSqrNorm",
                                                  "FilterTrue",
                                                  "FilterVector3Generator",
                                                  "FilterArrayAll",
                                                  "FilterArrayAny"}});
}

} // namespace

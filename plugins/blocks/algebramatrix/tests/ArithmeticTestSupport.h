// Shared by the arithmetic tests: the pins of each block type, and a table
// case run on a fresh block.
#pragma once

#include "BlockTest/BlockHarness.h"
#include "BlockTest/MatrixCompare.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ArithmeticTest
{

// Being const at namespace scope, each of these has internal linkage, so several test sources can
// include this header without clashing at link time.
const std::string InternalPlugin = "WeftPluginAlgebraMatrixInternal-1.2.4";
const std::string PublicPlugin = "WeftPluginAlgebraMatrix-1.2.4";

// Pin names of one block type. The order of the inputs counts: runOnce feeds its matrices by
// position.
struct Pins
{
    std::vector<std::string> inputs;
    std::string output;
};

// Looks up the pins by exact type name. Spelling and case differ even between similar blocks, such
// as Input and matrix.
inline const Pins& pinsOf(const std::string& type)
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const std::map<std::string, Pins> pins{
        {"FilterMatrixInv", {{"Input"}, "Inverse"}},
        {"FilterMatrixInverse", {{"matrix"}, "inverse"}},
        {"FilterMatrixPseudoInv", {{"Input"}, "PseudoInverse"}},
        {"FilterMatrixProduct", {{"A", "B"}, "AB"}},
        {"FilterMatrixMult", {{"matrixA", "matrixB"}, "matrixAB"}},
        {"FilterMatrixDet", {{"Input"}, "Determinant"}},
        {"FilterMatrixDeterminant", {{"matrix"}, "determinant"}},
        {"FilterMatrixTrace", {{"matrix"}, "trace"}},
        {"FilterMatrixTranspose", {{"matrix"}, "transpose"}},
        {"FilterMatrixDiag", {{"Input"}, "Diagonal"}},
        {"FilterMatrixDiagonal", {{"Input"}, "Output"}},
        {"FilterScalarProduct", {{"InputMatrix1", "InputMatrix2"}, "ScalarProduct"}},
        {"FilterMatrixDotProduct", {{"vectorA", "vectorB"}, "dot"}},
        {"FilterMatrixCross", {{"A", "B"}, "AB"}},
        {"FilterMatrixTriu", {{"Input"}, "TriangularMatrix"}},
        {"FilterMatrixCrossProduct", {{"vectorA", "vectorB"}, "cross"}},
        {"FilterMatrixDiagCreate", {{"vector"}, "matrixDiag"}},
        {"FilterMatrixDiagExtract", {{"matrix"}, "diag"}},
        {"FilterMatrixPseudoInverse", {{"matrix"}, "pseudoInverse"}},
    };
    // An unknown type throws std::out_of_range instead of yielding empty pin names.
    return pins.at(type);
}

// One pass of a fresh block: inputs stamped 2, 3, ...; what it sent, if
// anything, must be stamped with the first input's time.
inline std::optional<CvxMatrixXd> runOnce(BlockTest::BlockHarness& harness, const std::string& type,
                                          const std::vector<CvxMatrixXd>& inputs)
{
    const Pins& pins = pinsOf(type);
    BlockTest::TestedBlock& block = harness.create(type);
    // More inputs than the type has pins throws through at(); fewer leave the remaining pins
    // unfed.
    for (std::size_t i = 0; i < inputs.size(); ++i)
        block.feed(pins.inputs.at(i), inputs[i], 2.0 + static_cast<double>(i));
    harness.pass();
    std::optional<CvxMatrixXd> result;
    if (const BlockTest::PassOutput& out = block.output(pins.output))
    {
        // A non-fatal check, since the ASSERT forms cannot be used in a function that returns a
        // value.
        EXPECT_EQ(out->time, 2.0);
        result = out->value;
    }
    // The value has been copied into result by now, so nothing returned refers to the destroyed
    // block.
    harness.destroy(block);
    return result;
}

} // namespace ArithmeticTest

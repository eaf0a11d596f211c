// The embeddable matrix blocks: each copies its inputs into single-precision
// work arrays it owns, runs one of the float kernels on them and copies the
// result back into a double output flushed with the pass's time. Kernel
// failures are logged as "[<block>] <message>" and give no output.
#pragma once

#include "Weft/Blocks/Decompositions.h"
#include "Weft/Blocks/FloatWorkArray.h"
#include "Weft/Blocks/MatrixKernels.h"

#include <cstdint>
#include <string>

namespace Weft
{
namespace Blocks
{

// The pass of the one-input blocks ("matrix" to one output).
class EmbeddableUnaryBlock : public Core::Filter
{
public:
    void processData() final;

protected:
    EmbeddableUnaryBlock(const std::string& name, const char* output, std::ptrdiff_t resultRows,
                         std::ptrdiff_t resultCols);
    // Sizes the result (and any scratch) for the input now in _in.
    virtual void prepare() {}
    virtual std::uint8_t run(std::uint8_t& ready) = 0;
    virtual const char* message(std::uint8_t status) const;

    FloatWorkArray _in;
    FloatWorkArray _result;

private:
    MatrixInput _matrix;
    MatrixOutput _output;
};

class BlockMatrixDeterminant : public EmbeddableUnaryBlock
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixDeterminant)
    explicit BlockMatrixDeterminant(const std::string& name);

private:
    std::uint8_t run(std::uint8_t& ready) override;
    const char* message(std::uint8_t status) const override;
};

class BlockMatrixInverse : public EmbeddableUnaryBlock
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixInverse)
    explicit BlockMatrixInverse(const std::string& name);

private:
    void prepare() override;
    std::uint8_t run(std::uint8_t& ready) override;
    const char* message(std::uint8_t status) const override;

    // The kernel's working copy of the input.
    FloatWorkArray _scratch;
    MatrixInverseContext _context;
    bool _contextReady = false;
};

class BlockMatrixTrace : public EmbeddableUnaryBlock
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixTrace)
    explicit BlockMatrixTrace(const std::string& name);

private:
    std::uint8_t run(std::uint8_t& ready) override;
    const char* message(std::uint8_t status) const override;
};

class BlockMatrixTranspose : public EmbeddableUnaryBlock
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixTranspose)
    explicit BlockMatrixTranspose(const std::string& name);

private:
    void prepare() override;
    std::uint8_t run(std::uint8_t& ready) override;
};

// "matrixA" times "matrixB", both taken in the same pass; a lone value is
// dropped, and B with as many rows as A has columns.
class BlockMatrixMult : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixMult)
    explicit BlockMatrixMult(const std::string& name);
    void processData() override;

private:
    MatrixInput _matrixA;
    MatrixInput _matrixB;
    MatrixOutput _matrixAB;
    FloatWorkArray _a;
    FloatWorkArray _b;
    FloatWorkArray _result;
};

// Dot product of the elements of "vectorA" and "vectorB" in storage order,
// both taken in the same pass; their shapes may differ, their counts not.
class BlockMatrixDotProduct : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(BlockMatrixDotProduct)
    explicit BlockMatrixDotProduct(const std::string& name);
    void processData() override;

private:
    MatrixInput _vectorA;
    MatrixInput _vectorB;
    MatrixOutput _dot;
    FloatWorkArray _a{1, 0};
    FloatWorkArray _b{1, 0};
    FloatWorkArray _result{1, 1};
};

} // namespace Blocks
} // namespace Weft

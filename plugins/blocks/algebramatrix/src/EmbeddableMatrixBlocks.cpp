/*
 * Runs the float kernels behind the embeddable blocks, from taking the double input to sending the
 * double result. One-input blocks share EmbeddableUnaryBlock::processData, which fills _in, lets
 * prepare() size the buffers, calls run() and passes the status on to finishPass. The two-input
 * blocks have their own pass, because both values must arrive together and agree in size before
 * the kernel is called. Work arrays persist between passes, but readiness is tracked per pass, so
 * an old value is never computed with again.
 */
#include "Weft/Blocks/EmbeddableMatrixBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "Weft/Core/Weft.h"

namespace Weft
{
namespace Blocks
{

namespace
{

const char* const notSquare = "Only square matrix.";
const char* const unknownError = "Unkown error";

// Logs a failed status, or sends a ready result with the pass's time.
void finishPass(const Core::Filter& block, std::uint8_t status, const char* message,
                std::uint8_t ready, const FloatWorkArray& result, MatrixOutput& output)
{
    if (status != MatrixOk)
    {
        Blocks::logBlockError(block, message);
        return;
    }
    // A kernel can succeed without having a result; then nothing is logged and the output keeps
    // its previous value.
    if (!ready)
        return;
    result.copyTo(output.data());
    output.flush();
}

} // namespace

EmbeddableUnaryBlock::EmbeddableUnaryBlock(const std::string& name, const char* output,
                                           std::ptrdiff_t resultRows, std::ptrdiff_t resultCols)
    : Filter(name, true), _in(0, 0), _result(resultRows, resultCols), _matrix("matrix", this),
      _output(output, this)
{
}

void EmbeddableUnaryBlock::processData()
{
    if (!_matrix.updateData())
        return;
    const CvxMatrixXd& value = _matrix.data(true);
    _in.assign(value.data(), value.rows(), value.cols());
    if (_in.size() == 0)
        return;
    // prepare() reads the dimensions of _in, so it has to follow the assignment and precede run(),
    // which writes into _result.
    prepare();
    std::uint8_t ready = 0;
    const std::uint8_t status = run(ready);
    // message() is evaluated for successful passes too, so an override must return a string for
    // every status. run() stands in its own statement above so that ready is set before it is
    // passed here.
    finishPass(*this, status, message(status), ready, _result, _output);
}

const char* EmbeddableUnaryBlock::message(std::uint8_t) const
{
    return unknownError;
}

BlockMatrixDeterminant::BlockMatrixDeterminant(const std::string& name)
    : EmbeddableUnaryBlock(name, "determinant", 1, 1)
{
}

std::uint8_t BlockMatrixDeterminant::run(std::uint8_t& ready)
{
    return matrix_determinant(_in.data(), _in.rows(), _in.cols(), _result.data(), &ready);
}

const char* BlockMatrixDeterminant::message(std::uint8_t status) const
{
    switch (status)
    {
    case MatrixNotSquare:
        return notSquare;
    // The limit is written into the text and does not follow MaxDeterminantSize.
    case MatrixTooLarge:
        return "Max matrix size is 12.";
    default:
        return EmbeddableUnaryBlock::message(status);
    }
}

BlockMatrixInverse::BlockMatrixInverse(const std::string& name)
    : EmbeddableUnaryBlock(name, "inverse", 0, 0), _scratch(0, 0)
{
    _contextReady = false;
    // There is no scratch storage yet. Inputs reaching prepare() have at least one row, so the
    // first one differs from the 0x0 scratch and sets up the context again before run() uses it.
    matrix_inverse_init(&_context, nullptr);
    _contextReady = true;
}

void BlockMatrixInverse::prepare()
{
    const std::ptrdiff_t n = _in.rows();
    // matrix_inverse gets its scratch only through the context, so a resize must be followed by a
    // new init with the current pointer. Passes of an unchanged size skip both. The flag stays
    // false if the resize throws.
    if (_scratch.rows() != n || _scratch.cols() != n)
    {
        _contextReady = false;
        _scratch.resize(n, n);
        matrix_inverse_init(&_context, _scratch.data());
        _contextReady = true;
    }
    // Sized from the rows alone: a 2x3 input gets a 2x2 result, and run() still passes the real
    // column count to the kernel.
    _result.resize(n, n);
}

std::uint8_t BlockMatrixInverse::run(std::uint8_t& ready)
{
    // ready is still 0 here, so finishPass neither logs nor sends anything.
    if (!_contextReady)
        return MatrixOk;
    return matrix_inverse(&_context, _in.data(), _in.rows(), _in.cols(), _result.data(), &ready);
}

const char* BlockMatrixInverse::message(std::uint8_t status) const
{
    switch (status)
    {
    case MatrixNotSquare:
        return notSquare;
    case MatrixTooLarge:
        return "Max matrix size is 13.";
    case MatrixSingular:
        return "Inverse of entered matrix is not possible.";
    default:
        return EmbeddableUnaryBlock::message(status);
    }
}

BlockMatrixTrace::BlockMatrixTrace(const std::string& name)
    : EmbeddableUnaryBlock(name, "trace", 1, 1)
{
}

std::uint8_t BlockMatrixTrace::run(std::uint8_t& ready)
{
    return matrix_trace(_in.data(), _in.rows(), _in.cols(), _result.data(), &ready);
}

const char* BlockMatrixTrace::message(std::uint8_t status) const
{
    return status == MatrixNotSquare ? notSquare : EmbeddableUnaryBlock::message(status);
}

BlockMatrixTranspose::BlockMatrixTranspose(const std::string& name)
    : EmbeddableUnaryBlock(name, "transpose", 0, 0)
{
}

void BlockMatrixTranspose::prepare()
{
    // The dimensions are swapped: a 2x3 input needs a 3x2 result.
    _result.resize(_in.cols(), _in.rows());
}

std::uint8_t BlockMatrixTranspose::run(std::uint8_t& ready)
{
    return matrix_transpose(_in.data(), _in.rows(), _in.cols(), _result.data(), &ready);
}

BlockMatrixMult::BlockMatrixMult(const std::string& name)
    : Filter(name, true), _matrixA("matrixA", this), _matrixB("matrixB", this),
      _matrixAB("matrixAB", this)
{
}

void BlockMatrixMult::processData()
{
    // Both flags start false in each pass, so a value that arrives alone is taken from its pin but
    // never paired with a later one.
    bool aReady = false;
    bool bReady = false;
    if (_matrixA.updateData())
    {
        const CvxMatrixXd& a = _matrixA.data(true);
        _a.assign(a.data(), a.rows(), a.cols());
        aReady = _a.size() > 0;
    }
    if (_matrixB.updateData())
    {
        const CvxMatrixXd& b = _matrixB.data(true);
        // A is read first so that this compares B with the A of the same pass. The kernel is not
        // given B's row count, which makes this test the only guard on the inner dimension.
        if (b.rows() != _a.cols())
            return;
        _b.assign(b.data(), b.rows(), b.cols());
        bReady = _b.size() > 0;
    }
    // A 2x3 A and a 3x4 B need a 2x4 result, sized before the kernel writes to it.
    _result.resize(_a.rows(), _b.cols());
    if (!aReady || !bReady)
        return;
    std::uint8_t ready = 0;
    const std::uint8_t status =
        matrix_mult(_a.data(), _a.rows(), _a.cols(), _b.data(), _b.cols(), _result.data(), &ready);
    finishPass(*this, status, unknownError, ready, _result, _matrixAB);
}

BlockMatrixDotProduct::BlockMatrixDotProduct(const std::string& name)
    : Filter(name, true), _vectorA("vectorA", this), _vectorB("vectorB", this), _dot("dot", this)
{
}

void BlockMatrixDotProduct::processData()
{
    bool aReady = false;
    bool bReady = false;
    if (_vectorA.updateData())
    {
        const CvxMatrixXd& a = _vectorA.data(true);
        // Flattened to one row, so only the element count matters: a 1x3 and a 3x1 can be
        // multiplied.
        _a.assign(a.data(), 1, a.size());
        aReady = _a.size() > 0;
    }
    if (_vectorB.updateData())
    {
        const CvxMatrixXd& b = _vectorB.data(true);
        // The kernel receives a single length, A's, so B must hold exactly that many elements. On
        // a mismatch both values of the pass are dropped without a log entry.
        if (b.size() != _a.cols())
            return;
        _b.assign(b.data(), 1, b.size());
        bReady = _b.size() > 0;
    }
    if (!aReady || !bReady)
        return;
    std::uint8_t ready = 0;
    const std::uint8_t status =
        matrix_dot_product(_a.data(), _a.cols(), _b.data(), _result.data(), &ready);
    finishPass(*this, status, unknownError, ready, _result, _dot);
}

} // namespace Blocks
} // namespace Weft

/*
 * Runs float kernels on matrix pins. A pass checks the size of each new input, copies it into a
 * work array, calls the kernel and hands status and valid flag to finish(), which alone sends
 * results. The arrays belong to the block and are overwritten pass by pass, so nothing in them may
 * be relied on later.
 */
#include "Quaternion/EmbeddableQuaternionBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "Weft/Core/Weft.h"
#include "vltn_blocks_quaternion.h"

#include <algorithm>

namespace Quaternion
{

namespace
{

// Narrows doubles to floats. There is no bounds check, so the caller must first have compared the
// value's size with the array's.
void copyToFloats(const CvxMatrixXd& value, FloatArray& array)
{
    std::copy(value.data(), value.data() + value.size(), array.data.get());
}

// After a kernel: a failed status is logged, a valid result sent now.
void finish(const Weft::Core::Filter& block, Weft::Core::OutputPin<CvxMatrixXd>& out,
            const FloatArray& result, int status, int valid)
{
    // The status comes before the flag: after a failure nothing is sent, whatever the flag says.
    if (status != 0)
    {
        Weft::Blocks::logBlockError(block, "Unkown error");
        return;
    }
    // No result is a normal outcome and is not logged.
    if (!valid)
        return;
    out.data().resize(1, 4);
    std::copy(result.data.get(), result.data.get() + 4, out.data().data());
    out.flush();
}

} // namespace

UnaryKernelBlock::UnaryKernelBlock(const std::string& name, Kernel kernel)
    : Filter(name, true), _kernel(kernel), _in("quatIn", this), _out("quatOut", this)
{
}

void UnaryKernelBlock::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    // Only the element count matters, so 1x4, 4x1 and 2x2 all pass; other sizes are dropped
    // without a log line.
    if (value.size() != 4)
        return;
    copyToFloats(value, _q);
    // Starts at 0, so a kernel that returns without setting the flag sends nothing.
    std::uint8_t valid = 0;
    const int status = _kernel(_q.data.get(), _result.data.get(), &valid);
    finish(*this, _out, _result, status, valid);
}

// The shape given for the second input sizes _b and also decides what accepts() lets through.
BinaryKernelBlock::BinaryKernelBlock(const std::string& name, const std::string& first,
                                     const std::string& second, int secondRows, int secondCols)
    : Filter(name, true), _first(first, this), _second(second, this), _out("quatOut", this),
      _b(secondRows, secondCols)
{
}

bool BinaryKernelBlock::accepts(const CvxMatrixXd& second) const
{
    // A single float must be exactly 1x1; a quaternion any shape of four.
    if (_b.rows * _b.cols == 1)
        return second.rows() == 1 && second.cols() == 1;
    return second.size() == _b.rows * _b.cols;
}

// Combines two values only if both are new in this pass. The presence flags are local, so a value
// copied into _a or _b earlier is never paired with a later one.
void BinaryKernelBlock::processData()
{
    bool firstPresent = false;
    if (_first.updateData())
    {
        const CvxMatrixXd& first = _first.data(true);
        // Leaves before the second input is updated: a first value of three elements ends the pass
        // with the second untouched.
        if (first.size() != 4)
            return;
        copyToFloats(first, _a);
        firstPresent = true;
    }
    bool secondPresent = false;
    if (_second.updateData())
    {
        const CvxMatrixXd& second = _second.data(true);
        if (!accepts(second))
            return;
        copyToFloats(second, _b);
        secondPresent = true;
    }
    if (!firstPresent || !secondPresent)
        return;
    std::uint8_t valid = 0;
    const int status = run(_a.data.get(), _b.data.get(), _result.data.get(), &valid);
    finish(*this, _out, _result, status, valid);
}

} // namespace Quaternion

// Defines only the constructor, which binds the block to its kernel; the pass itself is inherited
// and final.
#define QB_UNARY_KERNEL_BLOCK_IMPL(Name, Kernel)                                                   \
    Name::Name(const std::string& name) : UnaryKernelBlock(name, &Kernel) {}

QB_UNARY_KERNEL_BLOCK_IMPL(BlockQuaternionConjugate, quatConjugateKernel)
QB_UNARY_KERNEL_BLOCK_IMPL(BlockQuaternionExp, quatExponentialKernel)
QB_UNARY_KERNEL_BLOCK_IMPL(BlockQuaternionInverse, quatInverseKernel)
QB_UNARY_KERNEL_BLOCK_IMPL(BlockQuaternionLog, quatLogarithmKernel)

BlockQuaternionMult::BlockQuaternionMult(const std::string& name)
    : BinaryKernelBlock(name, "quatA", "quatB", 1, 4)
{
}

// The order of the operands must be kept, as a quaternion product is not commutative.
int BlockQuaternionMult::run(const float* first, const float* second, float* out,
                             std::uint8_t* valid)
{
    return quatProductKernel(first, second, out, valid);
}

BlockQuaternionPower::BlockQuaternionPower(const std::string& name)
    : BinaryKernelBlock(name, "quatIn", "parameter", 1, 1)
{
}

int BlockQuaternionPower::run(const float* first, const float* second, float* out,
                              std::uint8_t* valid)
{
    // The second array has a single float, because the constructor asked for a 1x1 parameter.
    return quatPowerKernel(first, second[0], out, valid);
}

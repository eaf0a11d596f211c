// The quaternion blocks that may also stand in embeddable groups: inputs are
// copied into float work arrays allocated once, a kernel computes, and a
// result is sent as a 1x4 row stamped with the time of the pass. Any value
// of four elements counts as a quaternion, read row-major.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Quaternion
{

// Floats that a kernel reads or writes, with the shape they stand for.
struct FloatArray
{
    FloatArray(int rows, int cols) : data(new float[rows * cols]), rows(rows), cols(cols) {}

    std::unique_ptr<float[]> data;
    int rows;
    int cols;
};

class UnaryKernelBlock : public Weft::Core::Filter
{
public:
    using Kernel = int (*)(const float*, float*, std::uint8_t*);

    void processData() final;

protected:
    UnaryKernelBlock(const std::string& name, Kernel kernel);

private:
    const Kernel _kernel;
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    FloatArray _q{1, 4};
    FloatArray _result{1, 4};
};

// The first input's size is tested before the second is taken; a value that
// comes alone is used up without a result.
class BinaryKernelBlock : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    BinaryKernelBlock(const std::string& name, const std::string& first, const std::string& second,
                      int secondRows, int secondCols);

    // Both arrays are filled.
    virtual int run(const float* first, const float* second, float* out, std::uint8_t* valid) = 0;

private:
    bool accepts(const CvxMatrixXd& second) const;

    Weft::Core::InputPin<CvxMatrixXd> _first;
    Weft::Core::InputPin<CvxMatrixXd> _second;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    FloatArray _a{1, 4};
    FloatArray _b;
    FloatArray _result{1, 4};
};

} // namespace Quaternion

#define QB_UNARY_KERNEL_BLOCK(Name)                                                                \
    class Name : public Quaternion::UnaryKernelBlock                                               \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(const std::string& name);                                                    \
        WEFT_BLOCK_TYPE(Name)                                                                      \
    };

QB_UNARY_KERNEL_BLOCK(BlockQuaternionConjugate)
QB_UNARY_KERNEL_BLOCK(BlockQuaternionExp)
QB_UNARY_KERNEL_BLOCK(BlockQuaternionInverse)
QB_UNARY_KERNEL_BLOCK(BlockQuaternionLog)

#undef QB_UNARY_KERNEL_BLOCK

// "quatA" times "quatB".
class BlockQuaternionMult : public Quaternion::BinaryKernelBlock
{
public:
    explicit BlockQuaternionMult(const std::string& name);
    WEFT_BLOCK_TYPE(BlockQuaternionMult)

protected:
    int run(const float* first, const float* second, float* out, std::uint8_t* valid) override;
};

// "quatIn" to the power of a 1x1 "parameter".
class BlockQuaternionPower : public Quaternion::BinaryKernelBlock
{
public:
    explicit BlockQuaternionPower(const std::string& name);
    WEFT_BLOCK_TYPE(BlockQuaternionPower)

protected:
    int run(const float* first, const float* second, float* out, std::uint8_t* valid) override;
};

// Rotation conversion blocks that may also stand in embeddable groups: each
// copies its inputs into float work arrays allocated once, a kernel converts,
// and every result the kernel marks valid is sent with the time of the pass.
#pragma once

#include "Quaternion/EmbeddableQuaternionBlocks.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumKeyProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"
#include "vltn_blocks_rotation.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Orientation
{

// What an input must hold: exactly its shape, or any shape of as many
// elements (read row-major).
struct InputShape
{
    int rows;
    int cols;
    bool exact;
};

// One input, one float output and, for the Euler angles, an integer output.
class RotationConversionBlock : public Weft::Core::Filter
{
public:
    void processData() final;

protected:
    RotationConversionBlock(const std::string& name, const std::string& in, InputShape shape,
                            const std::string& out, int outRows, int outCols,
                            const std::string& statusOut = std::string());

    virtual int run(const float* in, float* out, std::uint8_t* valid, std::int32_t* status,
                    std::uint8_t* statusValid) = 0;
    virtual const char* message(int status) const;

private:
    const InputShape _shape;
    Weft::Core::InputPin<CvxMatrixXd> _in;
    Weft::Core::OutputPin<CvxMatrixXd> _out;
    std::unique_ptr<Weft::Core::OutputPin<CvxMatrixXd>> _statusOut;
    Quaternion::FloatArray _input;
    Quaternion::FloatArray _result;
    std::int32_t _status = 0;
};

// "eulerOrder" and "frame", and the settings the passes read; the settings
// follow every set of either property.
class EulerSettingsProperties
{
public:
    explicit EulerSettingsProperties(Weft::Core::PropertyBag* bag);

    void update();
    const EulerSettings& settings() const { return _settings; }

private:
    Weft::Core::EnumKeyProperty<int, std::string, 0> _order;
    Weft::Core::EnumKeyProperty<int, std::string, 0> _frame;
    EulerSettings _settings;
};

} // namespace Orientation

// "angle" (1x1) and "axis" (3 elements) to "quat"; the axis is not normalised.
class BlockAngleAxisToQuaternion : public Weft::Core::Filter
{
public:
    explicit BlockAngleAxisToQuaternion(const std::string& name);
    WEFT_BLOCK_TYPE(BlockAngleAxisToQuaternion)
    void processData() override;

private:
    Weft::Core::InputPin<CvxMatrixXd> _angle;
    Weft::Core::InputPin<CvxMatrixXd> _axis;
    Weft::Core::OutputPin<CvxMatrixXd> _quat;
    Quaternion::FloatArray _angleArray{1, 1};
    Quaternion::FloatArray _axisArray{1, 3};
    Quaternion::FloatArray _result{1, 4};
};

class BlockEulerAnglesToRotMatrix : public Orientation::RotationConversionBlock
{
public:
    explicit BlockEulerAnglesToRotMatrix(const std::string& name);
    WEFT_BLOCK_TYPE(BlockEulerAnglesToRotMatrix)

protected:
    int run(const float* in, float* out, std::uint8_t* valid, std::int32_t* status,
            std::uint8_t* statusValid) override;

private:
    Orientation::EulerSettingsProperties _euler;
};

class BlockRotMatrixToEulerAngles : public Orientation::RotationConversionBlock
{
public:
    explicit BlockRotMatrixToEulerAngles(const std::string& name);
    WEFT_BLOCK_TYPE(BlockRotMatrixToEulerAngles)

protected:
    int run(const float* in, float* out, std::uint8_t* valid, std::int32_t* status,
            std::uint8_t* statusValid) override;

private:
    Orientation::EulerSettingsProperties _euler;
};

#define QB_ROTATION_BLOCK(Name)                                                                    \
    class Name : public Orientation::RotationConversionBlock                                       \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(const std::string& name);                                                    \
        WEFT_BLOCK_TYPE(Name)                                                                      \
                                                                                                   \
    protected:                                                                                     \
        int run(const float* in, float* out, std::uint8_t* valid, std::int32_t* status,            \
                std::uint8_t* statusValid) override;                                               \
    };

QB_ROTATION_BLOCK(BlockQuaternionToAngleAxis)
QB_ROTATION_BLOCK(BlockQuaternionToRotMatrix)
QB_ROTATION_BLOCK(BlockRotMatrixToAngleAxis)

#undef QB_ROTATION_BLOCK

class BlockRotMatrixToQuaternion : public Orientation::RotationConversionBlock
{
public:
    explicit BlockRotMatrixToQuaternion(const std::string& name);
    WEFT_BLOCK_TYPE(BlockRotMatrixToQuaternion)

protected:
    int run(const float* in, float* out, std::uint8_t* valid, std::int32_t* status,
            std::uint8_t* statusValid) override;
    const char* message(int status) const override;
};

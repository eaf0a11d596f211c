/*
 * Wraps float kernels that convert between rotation forms as blocks with matrix pins.
 * RotationConversionBlock does the shared work: processData checks the shape, copies the input to
 * floats, calls the derived class's run, and sends the result if the kernel marked it valid.
 * Derived classes supply names, shapes and the kernel call, and may override message. The block
 * with two inputs, angle and axis, has its own processData, and the Euler blocks take their order
 * and frame from EulerSettingsProperties.
 */
#include "Orientation/RotationConversionBlocks.h"
#include "Weft/Blocks/BlockLog.h"

#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <algorithm>

using Weft::Core::AbstractProperty;
using Weft::Core::OutputPin;

namespace
{

// The third field demands the very rows and columns; without it the element count decides, so a
// quaternion may come as 1x4 or 4x1.
const Orientation::InputShape kRotMatrix{3, 3, true};
const Orientation::InputShape kQuaternion{1, 4, false};
const Orientation::InputShape kAngles{1, 3, false};

bool fits(const CvxMatrixXd& value, const Orientation::InputShape& shape)
{
    if (shape.exact)
        return value.rows() == shape.rows && value.cols() == shape.cols;
    return value.size() == shape.rows * shape.cols;
}

void copyToFloats(const CvxMatrixXd& value, Quaternion::FloatArray& array)
{
    // Elements go over in storage order and narrow to float. The array must already have room for
    // value.size() elements, so callers check the shape first.
    std::copy(value.data(), value.data() + value.size(), array.data.get());
}

void emit(OutputPin<CvxMatrixXd>& out, const Quaternion::FloatArray& array)
{
    out.data().resize(array.rows, array.cols);
    std::copy(array.data.get(), array.data.get() + array.rows * array.cols, out.data().data());
    out.flush();
}

} // namespace

namespace Orientation
{

// An empty statusOut means no status pin, and _statusOut stays null. _input and _result get their
// size here once and are reused for each sample.
RotationConversionBlock::RotationConversionBlock(const std::string& name, const std::string& in,
                                                 InputShape shape, const std::string& out,
                                                 int outRows, int outCols,
                                                 const std::string& statusOut)
    : Filter(name, true), _shape(shape), _in(in, this), _out(out, this),
      _statusOut(statusOut.empty() ? nullptr
                                   : std::make_unique<OutputPin<CvxMatrixXd>>(statusOut, this)),
      _input(shape.rows, shape.cols), _result(outRows, outCols)
{
}

const char* RotationConversionBlock::message(int) const
{
    // Fallback for a nonzero status; a derived class overrides it where it knows a status by name.
    return "Unkown error";
}

void RotationConversionBlock::processData()
{
    if (!_in.updateData())
        return;
    const CvxMatrixXd& value = _in.data(true);
    if (!fits(value, _shape))
        return;
    copyToFloats(value, _input);
    // Both flags start at 0, so a kernel that marks nothing valid sends nothing, and a run that
    // ignores the status arguments leaves statusValid at 0.
    std::uint8_t valid = 0, statusValid = 0;
    const int status = run(_input.data.get(), _result.data.get(), &valid, &_status, &statusValid);
    // On an error the sample is dropped and neither pin is flushed, even if valid was set.
    if (status != 0)
    {
        Weft::Blocks::logBlockError(*this, message(status));
        return;
    }
    if (valid)
        emit(_out, _result);
    if (_statusOut && statusValid)
    {
        // The status is sent apart from the result, so it can go out even when valid is 0.
        _statusOut->data().resize(1, 1);
        _statusOut->data()(0, 0) = static_cast<double>(_status);
        _statusOut->flush();
    }
}

EulerSettingsProperties::EulerSettingsProperties(Weft::Core::PropertyBag* bag)
    : _order("eulerOrder", bag), _frame("frame", bag)
{
    _order.addChoice(0, "yaw, pitch, roll");
    _order.addChoice(1, "pitch, yaw, roll");
    _order.addChoice(2, "roll, pitch, yaw");
    _order.addChoice(3, "yaw, roll, pitch");
    _order.addChoice(4, "pitch, roll, yaw");
    _order.addChoice(5, "roll, yaw, pitch");
    _order.setKey(0);
    _frame.addChoice(0, "local");
    _frame.addChoice(1, "global");
    _frame.setKey(0);
    // Fills the settings from the defaults before the callbacks are set, so they are usable
    // without a property change.
    update();
    _order.setCallback(AbstractProperty::ChangeCallback(this, &EulerSettingsProperties::update));
    _frame.setCallback(AbstractProperty::ChangeCallback(this, &EulerSettingsProperties::update));
}

void EulerSettingsProperties::update()
{
    const auto keyOf = [](const Weft::Core::EnumKeyProperty<int, std::string, 0>& property)
    {
        // get() gives an index into the choices, not a key, so the key is looked up; an index past
        // the end throws rather than reading out of range.
        const unsigned int index = property.get();
        const auto& keys = property.getKeys();
        if (index >= keys.size())
            throw Poco::RangeException();
        return keys[index];
    };
    euler_settings_init(&_settings, keyOf(_order), keyOf(_frame));
}

} // namespace Orientation

BlockAngleAxisToQuaternion::BlockAngleAxisToQuaternion(const std::string& name)
    : Filter(name, true), _angle("angle", this), _axis("axis", this), _quat("quat", this)
{
}

void BlockAngleAxisToQuaternion::processData()
{
    // Both inputs must bring a new value in the same call, since the presence flags are local and
    // start at false each time.
    bool anglePresent = false;
    if (_angle.updateData())
    {
        const CvxMatrixXd& angle = _angle.data(true);
        if (angle.rows() != 1 || angle.cols() != 1)
            return;
        copyToFloats(angle, _angleArray);
        anglePresent = true;
    }
    bool axisPresent = false;
    if (_axis.updateData())
    {
        const CvxMatrixXd& axis = _axis.data(true);
        if (axis.size() != 3)
            return;
        copyToFloats(axis, _axisArray);
        axisPresent = true;
    }
    if (!anglePresent || !axisPresent)
        return;
    std::uint8_t valid = 0;
    const int status = angleAxisToQuaternionKernel(_angleArray.data[0], _axisArray.data.get(),
                                                   _result.data.get(), &valid);
    if (status != 0)
        Weft::Blocks::logBlockError(*this, "Unkown error");
    else if (valid)
        emit(_quat, _result);
}

BlockEulerAnglesToRotMatrix::BlockEulerAnglesToRotMatrix(const std::string& name)
    : RotationConversionBlock(name, "angles", kAngles, "rotMatrix", 3, 3), _euler(&properties())
{
}

// The two status arguments stay unused, as this block has no status pin.
int BlockEulerAnglesToRotMatrix::run(const float* in, float* out, std::uint8_t* valid,
                                     std::int32_t*, std::uint8_t*)
{
    return eulerAnglesToRotMatrixKernel(&_euler.settings(), in, out, valid);
}

BlockRotMatrixToEulerAngles::BlockRotMatrixToEulerAngles(const std::string& name)
    : RotationConversionBlock(name, "rotMatrix", kRotMatrix, "angles", 1, 3, "gimbalLock"),
      _euler(&properties())
{
}

// The only run here that hands the status arguments to its kernel; the status goes out on the
// gimbalLock pin.
int BlockRotMatrixToEulerAngles::run(const float* in, float* out, std::uint8_t* valid,
                                     std::int32_t* status, std::uint8_t* statusValid)
{
    return rotMatrixToEulerAnglesKernel(&_euler.settings(), in, out, valid, status, statusValid);
}

BlockQuaternionToAngleAxis::BlockQuaternionToAngleAxis(const std::string& name)
    : RotationConversionBlock(name, "quat", kQuaternion, "angleAxis", 1, 4)
{
}

int BlockQuaternionToAngleAxis::run(const float* in, float* out, std::uint8_t* valid, std::int32_t*,
                                    std::uint8_t*)
{
    return quaternionToAngleAxisKernel(in, out, valid);
}

BlockQuaternionToRotMatrix::BlockQuaternionToRotMatrix(const std::string& name)
    : RotationConversionBlock(name, "quat", kQuaternion, "rotMatrix", 3, 3)
{
}

int BlockQuaternionToRotMatrix::run(const float* in, float* out, std::uint8_t* valid, std::int32_t*,
                                    std::uint8_t*)
{
    return quaternionToRotMatrixKernel(in, out, valid);
}

BlockRotMatrixToAngleAxis::BlockRotMatrixToAngleAxis(const std::string& name)
    : RotationConversionBlock(name, "rotMatrix", kRotMatrix, "angleAxis", 1, 4)
{
}

int BlockRotMatrixToAngleAxis::run(const float* in, float* out, std::uint8_t* valid, std::int32_t*,
                                   std::uint8_t*)
{
    return rotMatrixToAngleAxisKernel(in, out, valid);
}

BlockRotMatrixToQuaternion::BlockRotMatrixToQuaternion(const std::string& name)
    : RotationConversionBlock(name, "rotMatrix", kRotMatrix, "quat", 1, 4)
{
}

int BlockRotMatrixToQuaternion::run(const float* in, float* out, std::uint8_t* valid, std::int32_t*,
                                    std::uint8_t*)
{
    return rotMatrixToQuaternionKernel(in, out, valid);
}

// Gives the undefined quaternion its own text; the remaining codes fall back to the base message.
const char* BlockRotMatrixToQuaternion::message(int status) const
{
    return status == kUndefinedQuaternion ? "The content of quaternion is undefined"
                                          : RotationConversionBlock::message(status);
}

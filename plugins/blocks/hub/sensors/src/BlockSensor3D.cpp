#include "Hub/BlockSensor3D.h"

#include "Hub/SensorCatalogue.h"

#include <Poco/Exception.h>

namespace Hub
{

BlockSensor3D::BlockSensor3D(const std::string& name, int features)
    : BlockSensor(name), _data("data", this),
      _bias("bias", features & FeatureBias ? this : nullptr),
      _accuracy("accuracy", features & FeatureAccuracy ? this : nullptr),
      _offset("Offset", features & FeatureOffset ? &properties() : nullptr),
      _getOffset("GetOffset", features & FeatureOffset ? &properties() : nullptr),
      _features(features)
{
    _data.data() = CvxMatrixXd::Zero(1, 3);
    _bias.data() = CvxMatrixXd::Zero(1, 3);
    _accuracy.data() = CvxMatrixXd::Zero(1, 1);
    _offset.set(CvxMatrixXd::Zero(1, 3));
    _offset.setValidator(
        Weft::Core::ValueProperty<CvxMatrixXd>::Validator(this, &BlockSensor3D::checkOffset));
    _offset.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor3D::onOffsetChanged));
    _getOffset.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor3D::readOffset));
}

BlockSensor3D::~BlockSensor3D() = default;

bool BlockSensor3D::getBias(const SensorVector3Payload& payload, float (&bias)[3]) const
{
    if (!(_features & FeatureBias))
        return false;
    bias[0] = payload.biasX;
    bias[1] = payload.biasY;
    bias[2] = payload.biasZ;
    return true;
}

std::uint8_t BlockSensor3D::getAccuracy(const SensorVector3Payload& payload) const
{
    return (_features & FeatureAccuracy) ? payload.accuracy : 0;
}

void BlockSensor3D::processSensorEvent(const SensorEvent& event)
{
    const double time = eventTime(event);
    const SensorVector3Payload payload = payloadView<SensorVector3Payload>(event);
    _data.data().resize(1, 3);
    _data.data() << payload.x, payload.y, payload.z;
    _data.flush(time);
    if (_features & FeatureBias)
    {
        float bias[3] = {0.0f, 0.0f, 0.0f};
        getBias(payload, bias);
        _bias.data().resize(1, 3);
        _bias.data() << bias[0], bias[1], bias[2];
        _bias.flush(time);
    }
    if (_features & FeatureAccuracy)
    {
        _accuracy.data().resize(1, 1);
        _accuracy.data()(0, 0) = getAccuracy(payload);
        _accuracy.flush(time);
    }
}

void BlockSensor3D::applyPeriod(Lock& lock, SensorRouting& device, bool force)
{
    BlockSensor::applyPeriod(lock, device, force);
    if (!(_features & FeatureOffset))
        return;
    const bool changed = _offsetChanged;
    _offsetChanged = false;
    if (changed || force)
        device.setSensorBias(lock, *this, _offset.unsafeGet());
}

void BlockSensor3D::checkOffset(const CvxMatrixXd& value)
{
    if (value.rows() != 1 || value.cols() != 3)
        throw Poco::InvalidArgumentException("Wrong matrix size");
}

void BlockSensor3D::readOffset()
{
    Lock lock(getSynchronizer(), nullptr);
    SensorRouting* device = getDevice();
    if (!device)
        throw Poco::NotFoundException("Cannot find the attached device block");
    CvxMatrixXd bias;
    device->getSensorBias(lock, *this, bias);
    // Read from the device: not to be sent back to it.
    _offset.setCallback(Weft::Core::AbstractProperty::ChangeCallback());
    try
    {
        _offset.set(bias);
    }
    catch (...)
    {
        _offset.setCallback(
            Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor3D::onOffsetChanged));
        throw;
    }
    _offset.setCallback(
        Weft::Core::AbstractProperty::ChangeCallback(this, &BlockSensor3D::onOffsetChanged));
}

} // namespace Hub

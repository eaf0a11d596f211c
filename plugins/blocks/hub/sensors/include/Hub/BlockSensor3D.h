// The three-axis sensor blocks: "data" from x, y, z of the event, with the
// bias, the accuracy and a settable offset for the sensors that have them.
// Pins and properties of a feature a sensor lacks exist without an owner:
// not shown, not linkable, not saved.
//
// Locking: Offset's flag is set by its change callback (under the property's
// lock) and taken by the pass (the flow's worker); GetOffset holds a disabler
// lock on the flow for its whole run.
#pragma once

#include "Hub/BlockSensor.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/CvxMatrixXd.h"

namespace Hub
{

class BlockSensor3D : public BlockSensor
{
public:
    enum Feature
    {
        FeatureBias = 1,
        FeatureAccuracy = 2,
        FeatureOffset = 4
    };

    BlockSensor3D(const std::string& name, int features);
    ~BlockSensor3D() override;

    void processSensorEvent(const SensorEvent& event) override;
    void applyPeriod(Lock& lock, SensorRouting& device, bool force) override;

    // The event's bias into bias; false for a sensor without one. Read only
    // with FeatureBias (the event's biasX, biasY, biasZ).
    virtual bool getBias(const SensorVector3Payload& payload, float (&bias)[3]) const;
    // Read only with FeatureAccuracy: the event's accuracy.
    virtual std::uint8_t getAccuracy(const SensorVector3Payload& payload) const;

    int getFeatures() const { return _features; }

private:
    void checkOffset(const CvxMatrixXd& value);
    void onOffsetChanged() { _offsetChanged = true; }
    void readOffset();

    Weft::Core::OutputPin<CvxMatrixXd> _data;
    Weft::Core::OutputPin<CvxMatrixXd> _bias;
    Weft::Core::OutputPin<CvxMatrixXd> _accuracy;
    Weft::Core::ValueProperty<CvxMatrixXd> _offset;
    Weft::Core::CommandProperty _getOffset;
    const int _features;
    bool _offsetChanged = false;
};

// A three-axis block of one sensor id.
template <std::uint32_t SensorId> class BlockSensor3DImpl : public BlockSensor3D
{
public:
    BlockSensor3DImpl(const std::string& name, int features) : BlockSensor3D(name, features) {}
    ~BlockSensor3DImpl() override { detachFromDevice(); }
    std::uint32_t getSensorType() const override { return SensorId; }
};

} // namespace Hub

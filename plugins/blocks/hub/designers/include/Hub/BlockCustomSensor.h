// The sensor block of a custom sensor running on the hub: takes the events
// of one custom sensor id ("SensorID") and decodes their bytes with
// "Format" into one row of "data". A valid format set by the user becomes
// the device block's format for that id; connecting the device lists the
// hub's names of the custom sensors and takes the hub's format.
//
// Locking: the change callbacks run under the disabler lock their setter
// takes on the block's flow; the device hook runs in the flow's own pass.
#pragma once

#include "Hub/BlockSensor.h"
#include "Hub/SensorIdProperty.h"
#include "Util/DataFormat.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/CvxMatrixXd.h"

namespace Hub
{

class BlockCustomSensor : public BlockSensor
{
public:
    WEFT_BLOCK_TYPE(BlockCustomSensor)

    explicit BlockCustomSensor(const std::string& name);
    ~BlockCustomSensor() override;

    std::uint32_t getSensorType() const override { return _sensorType; }
    void processSensorEvent(const SensorEvent& event) override;
    void onDeviceChanged(Lock& lock, SensorRouting& device) override;

    const Util::DataFormat& getParsedFormat() const { return _parsedFormat; }
    // The "Format" text; read under the flow's lock.
    const std::string& getFormatText() const { return _format.unsafeGet(); }

private:
    void onFormatChanged();
    void onSensorIdChanged();
    void refreshFormatFromDevice();

    Weft::Core::OutputPin<CvxMatrixXd> _data;
    SensorIdProperty _sensorId;
    Weft::Core::ValueProperty<std::string> _format;
    std::uint32_t _sensorType = SensorIdProperty::sFirstId;
    Util::DataFormat _parsedFormat;
    // Set while a format read from the device goes into Format.
    bool _updatingFromDevice = false;
};

} // namespace Hub

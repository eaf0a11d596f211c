// The designer of an auxiliary sensor: C the hub firmware runs (typically a
// driver of an extra chip on the hub's auxiliary I2C bus), published under
// a custom sensor id. The block only holds what the firmware build needs;
// its code never runs on the desktop and its pass does nothing.
#pragma once

#include "Hub/BlockDesignerBase.h"
#include "Hub/PinTypes.h"
#include "Hub/SensorIdProperty.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Core/InputPin.h"

namespace Hub
{

class BlockAuxiliarySensorDesigner : public BlockDesignerBase
{
public:
    WEFT_BLOCK_TYPE(BlockAuxiliarySensorDesigner)

    explicit BlockAuxiliarySensorDesigner(const std::string& name);
    ~BlockAuxiliarySensorDesigner() override;

    void processData() override {}

    using BlockDesignerBase::getInputPin;
    Weft::Core::AbstractInputPin& getInputPin() override { return _deviceHandle; }
    const Weft::Core::ValueProperty<bool>& getEnabledProperty() const override { return _enabled; }
    const Weft::Core::ScriptProperty& getImplCodeProperty() const override { return _implCode; }
    const SensorIdProperty& getSensorIdProperty() const override { return _sensorId; }
    std::uint32_t getSensorId() const override { return _sensorId.getSensorId(); }

private:
    Weft::Core::InputPin<BlockDeviceHandle> _deviceHandle;
    SensorIdProperty _sensorId;
    Weft::Core::ScriptProperty _implCode;
    Weft::Core::ValueProperty<bool> _enabled;
};

} // namespace Hub

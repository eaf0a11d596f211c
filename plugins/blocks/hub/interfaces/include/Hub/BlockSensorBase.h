// What tools that look through a flow (the firmware tool bar, the console
// build runner) need of a sensor block, found by dynamic type test. The pins
// are the abstract ones, as in Hub/BlockDeviceBase.h.
#pragma once

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <cstdint>
#include <string>

namespace Hub
{

class BlockSensorBase : public Weft::Core::Filter
{
public:
    explicit BlockSensorBase(const std::string& name) : Filter(name, true) {}

    virtual std::uint32_t getSensorType() const = 0;
    virtual std::string getSensorTypeName() const = 0;
    virtual std::string getSensorDisplayName() const = 0;
    // "deviceHandle" and "sensorHandle"; a sensor block returns its typed pins.
    virtual Weft::Core::AbstractInputPin& getDeviceHandlePin() = 0;
    virtual Weft::Core::AbstractOutputPin& getSensorHandlePin() = 0;
    virtual const Weft::Core::ValueProperty<bool>& getEnabledProperty() const = 0;
};

} // namespace Hub

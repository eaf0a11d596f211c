// What tools that look through a flow (the firmware tool bar, the console
// build runner) need of a device block, found by dynamic type test. The pin
// is the abstract one: its data type carries a plug-in's configuration,
// which tools serving every hub plug-in must not be compiled with.
#pragma once

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <string>

namespace Hub
{

class FirmwareGeneratorBase;

class BlockDeviceBase : public Weft::Core::Filter
{
public:
    explicit BlockDeviceBase(const std::string& name) : Filter(name, true) {}

    // The same for every device block of the plug-in.
    virtual int getTypeCode() const { return 4; }
    // "deviceHandle"; a device block returns its typed pin.
    virtual Weft::Core::AbstractOutputPin& getDeviceHandlePin() = 0;
    virtual const Weft::Core::ValueProperty<bool>& getConnectedProperty() const = 0;
    virtual const Weft::Core::FileNameProperty& getFirmwareImagePathProperty() const = 0;
    virtual const Weft::Core::ValueProperty<std::string>& getFirmwareVersionProperty() const = 0;
    virtual const Weft::Core::ValueProperty<std::string>& getFirmwareSuffixProperty() const = 0;
    virtual FirmwareGeneratorBase* getFirmwareGenerator() = 0;
};

} // namespace Hub

#include "Hub/DesignerLookup.h"

#include "Hub/BlockDesignerBase.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockSensorBase.h"
#include "Weft/Core/AbstractOutputPin.h"

#include <Poco/Exception.h>

#include <cstring>

namespace Hub
{
namespace
{

BlockDesignerBase* asDesignerOfType(Weft::Core::Filter& block, const char* type)
{
    if (std::strcmp(block.getType(), type) != 0)
        return nullptr;
    return dynamic_cast<BlockDesignerBase*>(&block);
}

} // namespace

BlockDesignerBase* asCustomSensorDesigner(Weft::Core::Filter& block)
{
    return asDesignerOfType(block, "BlockCustomSensorDesigner");
}

BlockDesignerBase* asAuxiliarySensorDesigner(Weft::Core::Filter& block)
{
    return asDesignerOfType(block, "BlockAuxiliarySensorDesigner");
}

std::uint32_t getSensorIdOfBlock(Weft::Core::Filter& block)
{
    if (const auto* designer = dynamic_cast<const BlockDesignerBase*>(&block))
        return designer->getSensorId();
    if (const auto* sensor = dynamic_cast<const BlockSensorBase*>(&block))
        return sensor->getSensorType();
    throw Poco::InvalidArgumentException("Cannot convert block '" + block.getName() +
                                         "' to a sensor block");
}

void collectAttachedSensorBlocks(Weft::Core::Filter& block, std::vector<BlockSensorBase*>& sensors)
{
    sensors.clear();
    Weft::Core::AbstractOutputPin* output = nullptr;
    if (auto* device = dynamic_cast<BlockDeviceBase*>(&block))
        output = &device->getDeviceHandlePin();
    else if (auto* designer = dynamic_cast<BlockDesignerBase*>(&block))
        output = &designer->getOutputPin();
    if (!output)
        return;
    for (Weft::Core::AbstractInputPin* target : output->getTargets())
        if (auto* sensor = dynamic_cast<BlockSensorBase*>(target->getManager()))
            sensors.push_back(sensor);
}

void appendSensorDependency(Weft::Core::AbstractInputPin& pin,
                            std::vector<Weft::Core::Filter*>& blocks)
{
    const Weft::Core::AbstractOutputPin* source = pin.getSource();
    auto* owner = source ? dynamic_cast<Weft::Core::Filter*>(source->getManager()) : nullptr;
    if (!owner)
    {
        const Weft::Core::PinManager* manager = pin.getManager();
        throw Poco::IllegalStateException("Missing dependency for the sensor '" +
                                          (manager ? manager->getName() : std::string()) + "'");
    }
    blocks.push_back(owner);
}

void collectDesignerDependencies(Weft::Core::Filter& block,
                                 std::vector<Weft::Core::Filter*>& blocks)
{
    if (!asCustomSensorDesigner(block))
        return;
    blocks.clear();
    for (const auto& entry : block.getInputPins())
        appendSensorDependency(*entry.second, blocks);
}

} // namespace Hub

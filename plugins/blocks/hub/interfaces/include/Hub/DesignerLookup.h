// Looking through a flow's blocks for designers and sensor blocks: which
// sensor a block stands for, which sensor blocks hang on a block's output,
// and the dependency sensors of a custom sensor designer.
#pragma once

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/Filter.h"

#include <cstdint>
#include <vector>

namespace Hub
{

class BlockDesignerBase;
class BlockSensorBase;

// The block as a designer when its type name says it is one of that kind.
BlockDesignerBase* asCustomSensorDesigner(Weft::Core::Filter& block);
BlockDesignerBase* asAuxiliarySensorDesigner(Weft::Core::Filter& block);

// A designer's sensor id or a sensor block's sensor type;
// Poco::InvalidArgumentException for any other block.
std::uint32_t getSensorIdOfBlock(Weft::Core::Filter& block);

// Replaces sensors with the sensor blocks linked to the output of a device
// block ("deviceHandle") or of a designer; other targets are skipped.
void collectAttachedSensorBlocks(Weft::Core::Filter& block, std::vector<BlockSensorBase*>& sensors);

// Appends the block that feeds pin; Poco::IllegalStateException
// "Missing dependency for the sensor '<pin's block>'" when none does.
void appendSensorDependency(Weft::Core::AbstractInputPin& pin,
                            std::vector<Weft::Core::Filter*>& blocks);

// For a custom sensor designer: replaces blocks with the source of each
// input pin in pin order (a source on two pins is listed twice). Any other
// block leaves blocks as they are.
void collectDesignerDependencies(Weft::Core::Filter& block,
                                 std::vector<Weft::Core::Filter*>& blocks);

} // namespace Hub

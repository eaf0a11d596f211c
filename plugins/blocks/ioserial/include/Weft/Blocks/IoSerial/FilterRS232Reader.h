// Reads chunks of a serial port and sends them on "data", one per pass.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoSerial/SerialChannelBlock.h"

namespace Weft
{
namespace Blocks
{

class FilterRS232Reader : public SerialChannelBlock
{
public:
    explicit FilterRS232Reader(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRS232Reader)

private:
    void transfer() override;
};

} // namespace Blocks
} // namespace Weft

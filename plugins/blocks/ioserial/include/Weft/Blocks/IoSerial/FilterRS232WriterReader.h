// Writes the request waiting on "data" to a serial port, if any, and reads
// the answer in the same pass, sending it on "data". With "blocking input"
// on and the requests coming from another flow, a pass waits for the next
// request, so writes and reads follow the requests one for one.
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoSerial/SerialChannelBlock.h"

namespace Weft
{
namespace Blocks
{

class FilterRS232WriterReader : public SerialChannelBlock
{
public:
    explicit FilterRS232WriterReader(const std::string& name);

    WEFT_BLOCK_TYPE(FilterRS232WriterReader)

private:
    void transfer() override;
};

} // namespace Blocks
} // namespace Weft

// Exchanges raw bytes with a serial port at a settable baud rate: a pass
// writes the string waiting on "data", or else reads a chunk of the port
// and sends it on "data".
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/IoSerial/SerialLinkBlock.h"

#include <memory>
#include <string>

namespace serial
{
class Serial;
}

namespace Weft
{
namespace Blocks
{

class FilterRS232 : public SerialLinkBlock
{
public:
    explicit FilterRS232(const std::string& name);
    ~FilterRS232() override;

    WEFT_BLOCK_TYPE(FilterRS232)

private:
    void openPort() override;
    void closePort() override;
    bool hasPort() const override { return _port != nullptr; }
    // Writes the waiting request, or else reads a chunk.
    void transfer() override;

    std::unique_ptr<serial::Serial> _port;
};

} // namespace Blocks
} // namespace Weft

#include "Weft/Blocks/IoSerial/FilterRS232Reader.h"

namespace Weft
{
namespace Blocks
{

FilterRS232Reader::FilterRS232Reader(const std::string& name)
    : SerialChannelBlock(name, Input::None)
{
}

void FilterRS232Reader::processData()
{
    if (!hasChannel())
        return;
    // A failure leaves the port open: the next pass tries again.
    try
    {
        deliver(readChunk());
        passSucceeded();
    }
    catch (...)
    {
        passFailed(std::current_exception());
    }
}

} // namespace Blocks
} // namespace Weft

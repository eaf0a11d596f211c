#include "Weft/Blocks/IoSerial/FilterRS232WriterReader.h"

namespace Weft
{
namespace Blocks
{

FilterRS232WriterReader::FilterRS232WriterReader(const std::string& name)
    : SerialChannelBlock(name, Input::Switchable)
{
}

void FilterRS232WriterReader::processData()
{
    if (!hasChannel())
        return;
    // A failed write skips the read; the port stays open for the next pass.
    try
    {
        std::string request;
        if (takeRequest(request))
            write(request);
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

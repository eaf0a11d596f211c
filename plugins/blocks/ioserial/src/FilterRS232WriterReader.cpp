#include "Weft/Blocks/IoSerial/FilterRS232WriterReader.h"

namespace Weft
{
namespace Blocks
{

FilterRS232WriterReader::FilterRS232WriterReader(const std::string& name)
    : SerialChannelBlock(name, Input::Switchable)
{
}

// A failed write ends the pass before the read.
void FilterRS232WriterReader::transfer()
{
    std::string request;
    if (takeRequest(request))
        write(request);
    deliver(readChunk());
}

} // namespace Blocks
} // namespace Weft

/*
 * Makes each pass a read alone: without an input pin no request can arrive.
 */
#include "Weft/Blocks/IoSerial/FilterRS232Reader.h"

namespace Weft
{
namespace Blocks
{

FilterRS232Reader::FilterRS232Reader(const std::string& name)
    : SerialChannelBlock(name, Input::None)
{
}

void FilterRS232Reader::transfer()
{
    deliver(readChunk());
}

} // namespace Blocks
} // namespace Weft

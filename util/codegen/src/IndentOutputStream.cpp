/*
 * Sets up an output stream whose characters pass through the indenting buffer that its
 * IndentStream base holds.
 */
#include "Util/IndentOutputStream.h"

namespace Util
{

IndentStream::IndentStream(std::ostream& target) : _buffer(target)
{
    init(&_buffer);
}

IndentStream::~IndentStream() = default;

IndentOutputStream::IndentOutputStream(std::ostream& target)
    : IndentStream(target), std::ostream(&_buffer)
{
}

IndentOutputStream::~IndentOutputStream() = default;

} // namespace Util

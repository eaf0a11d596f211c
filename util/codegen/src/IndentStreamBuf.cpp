/*
 * Passes characters on to the target and writes the tabs only when a line's first character
 * arrives, so a level changed after a line break still applies to the next line.
 */
#include "Util/IndentStreamBuf.h"

namespace Util
{

int IndentStreamBuf::writeToDevice(char c)
{
    if (_atLineStart)
    {
        for (std::int32_t i = 0; i < _level; ++i)
            _target->put('\t');
        _atLineStart = false;
    }
    _target->put(c);
    if (c == '\n')
        _atLineStart = true;
    // Without the cast, a char of value 0xFF could be returned as -1, which stream buffers use for
    // end of file.
    return static_cast<unsigned char>(c);
}

} // namespace Util

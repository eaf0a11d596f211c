/*
 * Reading tries the bytes already buffered before it blocks for more, so a chunk holding several
 * frames serves several calls; writing repeats until the whole frame is out.
 */
#include "RunnerIo.h"

#include "Hub/CCodeProtocol.h"

#include <Poco/Exception.h>

#include <cerrno>
#include <unistd.h>

namespace Hub
{

bool RunnerIo::read(std::string& frame)
{
    char chunk[65536];
    while (!CCodeProtocol::takeFrame(_buffer, frame))
    {
        const ssize_t count = ::read(_in, chunk, sizeof chunk);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return false;
        _buffer.append(chunk, static_cast<std::size_t>(count));
    }
    return true;
}

void RunnerIo::write(const std::string& frame)
{
    std::size_t done = 0;
    while (done < frame.size())
    {
        const ssize_t count = ::write(_out, frame.data() + done, frame.size() - done);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            throw Poco::IOException("C code runner: cannot write to the engine");
        // A pipe may take only part: if 60 of 100 bytes went, the next round offers the other 40.
        done += static_cast<std::size_t>(count);
    }
}

} // namespace Hub

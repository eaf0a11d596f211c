#include "Poco/DeviceIO/Serial/SerialChannelImpl.h"

#include "Util/Devices/DevicePath.h"
#include "Util/Devices/PortError.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace Poco
{
namespace DeviceIO
{
namespace Serial
{
namespace
{

using Util::Devices::devicePath;
using Util::Devices::PortError;

struct FreeBuffer
{
    void operator()(char* buffer) const { std::free(buffer); }
};
using MessageBuffer = std::unique_ptr<char, FreeBuffer>;

} // namespace

SerialChannelImpl::SerialChannelImpl(SerialConfigImpl* config) : _config(config, true) {}

SerialChannelImpl::~SerialChannelImpl() = default; // the port closes with its handle

void SerialChannelImpl::openImpl()
{
    const std::string name = config().name();
    try
    {
        _handle.open(devicePath(name));
    }
    catch (const PortError& e)
    {
        handleLastError(e.errorNumber());
    }
    applyConfigImpl();
}

void SerialChannelImpl::closeImpl()
{
    try
    {
        _handle.close();
    }
    catch (const PortError& e)
    {
        handleLastError(e.errorNumber());
    }
}

void SerialChannelImpl::applyConfigImpl()
{
    const SerialConfigImpl& settings = config();
    try
    {
        _handle.applySettings(settings.lineSettings());
        _readLimits = settings.readLimits();
        _writeLimit = settings.writeLimit();
        _handle.purge(Util::Devices::TermiosPort::Queue::Both);
    }
    catch (const PortError& e)
    {
        handleLastError(e.errorNumber());
    }
}

int SerialChannelImpl::readImpl(char* buffer, int length)
{
    if (length <= 0)
        return 0;
    std::memset(buffer, 0, static_cast<std::size_t>(length));
    int count = 0;
    while (count < length)
    {
        const std::size_t got = readChunk(buffer + count, static_cast<std::size_t>(length - count));
        if (got == 0)
            break;
        poco_assert_msg(got <= static_cast<std::size_t>(length - count),
                        "read <= length - readCount");
        count += static_cast<int>(got);
    }
    return count;
}

int SerialChannelImpl::readAvailableImpl(char*& buffer)
{
    const SerialConfigImpl& settings = config();
    if (!settings.useEofChar())
        throw Poco::InvalidAccessException(settings.name() +
                                           ": no end-of-message character in use");
    if (settings.bufferSize() <= 0 || buffer != nullptr)
        throw Poco::InvalidArgumentException(settings.name() +
                                             ": needs a buffer size above 0 and a null buffer");
    long long capacity = settings.bufferSize();
    MessageBuffer message(static_cast<char*>(std::calloc(static_cast<std::size_t>(capacity), 1)));
    if (!message)
        throw Poco::OutOfMemoryException(settings.name());
    long long growth = 1;
    long long count = 0;
    for (;;)
    {
        const std::size_t space = static_cast<std::size_t>(capacity - count);
        char* chunk = message.get() + count;
        std::size_t size = 0;
        if (!_pending.empty())
        {
            size = std::min(space, _pending.size());
            std::memcpy(chunk, _pending.data(), size);
            _pending.erase(0, size);
        }
        else
        {
            size = readChunk(chunk, space);
            if (size == 0)
                break;
        }
        poco_assert_msg(size <= space, "read <= bufSize - readCount");
        const char* end = static_cast<const char*>(std::memchr(chunk, settings.eofChar(), size));
        if (end)
        {
            // The port's queue is left alone: what already came belongs to the next messages.
            // Pending bytes not taken into this chunk stay behind those after the end.
            _pending.insert(0, end + 1, static_cast<std::size_t>(chunk + size - (end + 1)));
            count += end - chunk;
            break;
        }
        count += static_cast<long long>(size);
        if (count == capacity)
        {
            // The message length is an int: the growth stops there.
            if (capacity == INT_MAX)
                throw Poco::IOException(settings.name() + ": message longer than " +
                                        std::to_string(INT_MAX) + " bytes");
            ++growth;
            capacity = std::min<long long>(capacity * growth, INT_MAX);
            char* larger =
                static_cast<char*>(std::realloc(message.get(), static_cast<std::size_t>(capacity)));
            if (!larger)
                throw Poco::OutOfMemoryException(settings.name());
            message.release();
            message.reset(larger);
        }
    }
    buffer = message.release();
    return static_cast<int>(count);
}

int SerialChannelImpl::writeImpl(const char* buffer, int length)
{
    std::size_t written = 0;
    if (length > 0)
    {
        try
        {
            written = _handle.write(buffer, static_cast<std::size_t>(length), _writeLimit);
        }
        catch (const PortError& e)
        {
            handleLastError(e.errorNumber());
        }
    }
    if (written == 0)
        throw Poco::IOException("Error writing to " + config().name());
    return static_cast<int>(written);
}

std::size_t SerialChannelImpl::readChunk(char* buffer, std::size_t space)
{
    try
    {
        return _handle.read(buffer, space, _readLimits);
    }
    catch (const PortError& e)
    {
        handleLastError(e.errorNumber());
    }
}

void SerialChannelImpl::handleLastError(int errorNumber)
{
    char text[256] = {};
    // The GNU form returns the text, which need not be in the buffer.
    const std::string message =
        config().name() + ": " + ::strerror_r(errorNumber, text, sizeof text);
    switch (errorNumber)
    {
    case ENOENT:
        throw Poco::FileNotFoundException(message, errorNumber);
    case EACCES:
    case EPERM:
    case EBUSY:
    case EWOULDBLOCK:
        throw Poco::FileAccessDeniedException(message, errorNumber);
    case ENOMEM:
        throw Poco::OutOfMemoryException(message, errorNumber);
    case EEXIST:
        throw Poco::FileExistsException(message, errorNumber);
    case ENAMETOOLONG:
    case ENOTDIR:
    case EINVAL:
        throw Poco::CreateFileException(message, errorNumber);
    case EIO:
    case EPIPE:
        throw Poco::IOException(message, errorNumber);
    case EROFS:
        throw Poco::FileReadOnlyException(message, errorNumber);
    default:
        throw Poco::FileException(message, errorNumber);
    }
}

SerialConfigImpl& SerialChannelImpl::config()
{
    if (!_config)
        throw Poco::NullPointerException();
    return *_config;
}

} // namespace Serial
} // namespace DeviceIO
} // namespace Poco

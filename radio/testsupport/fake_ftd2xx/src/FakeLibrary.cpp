/*
 * Wraps the control entries of a loaded fake library in C++ types, so that tests set up devices
 * and read back results without handling raw buffers. The constructor looks the entries up by
 * name, and the methods forward to them, so the state lives in the library and not in this object.
 */
#include "FakeFtd2xx/FakeLibrary.h"

#include <stdlib.h>

namespace FakeFtd2xx
{

std::string libraryPath()
{
    return FAKE_FTD2XX_LIBRARY;
}

std::string libraryWithoutDriverVersionPath()
{
    return FAKE_FTD2XX_LIBRARY_WITHOUT_DRIVER_VERSION;
}

// Members are initialised in the order the class declares them, so _library must be declared
// before the entries looked up through it.
FakeLibrary::FakeLibrary(const std::string& path)
    : _library(path), _configure(_library.entry<FakeFtd2xxConfigure>("fake_ftd2xx_configure")),
      _fail(_library.entry<FakeFtd2xxFail>("fake_ftd2xx_fail")),
      _queueRead(_library.entry<FakeFtd2xxQueueRead>("fake_ftd2xx_queue_read")),
      _limitWrite(_library.entry<FakeFtd2xxLimitWrite>("fake_ftd2xx_limit_write")),
      _written(_library.entry<FakeFtd2xxWritten>("fake_ftd2xx_written")),
      _callLog(_library.entry<FakeFtd2xxCallLog>("fake_ftd2xx_call_log")),
      _clearLog(_library.entry<FakeFtd2xxClearLog>("fake_ftd2xx_clear_log")),
      _setPeer(_library.entry<FakeFtd2xxSetPeer>("fake_ftd2xx_set_peer"))
{
}

// Replaces any value already set, so it must run before the program under test reads the variable.
void FakeLibrary::select() const
{
    ::setenv("QB_FTD2XX_LIBRARY", _library.path().c_str(), 1);
}

void FakeLibrary::configure(const std::vector<Device>& devices) const
{
    std::vector<FakeFtd2xxDevice> plain;
    // The plain records borrow the texts of devices, which is enough because the library copies
    // them during the call.
    for (const Device& device : devices)
        plain.push_back({device.serialNumber.c_str(), device.description.c_str(), device.flags,
                         device.type, device.id, device.locationId});
    _configure(plain.data(), plain.size());
}

void FakeLibrary::fail(const std::string& entryPoint, unsigned long status) const
{
    _fail(entryPoint.c_str(), status);
}

void FakeLibrary::queueRead(const std::string& serialNumber, const std::string& bytes) const
{
    _queueRead(serialNumber.c_str(), bytes.data(), bytes.size());
}

void FakeLibrary::limitWrite(const std::string& serialNumber, unsigned long count) const
{
    _limitWrite(serialNumber.c_str(), count);
}

std::string FakeLibrary::written(const std::string& serialNumber) const
{
    // The first call only asks for the length, the second fills the string.
    std::string bytes(_written(serialNumber.c_str(), nullptr, 0), '\0');
    _written(serialNumber.c_str(), &bytes[0], bytes.size());
    return bytes;
}

void FakeLibrary::setPeer(const std::string& serialNumber, FakeFtd2xxPeer peer, void* context) const
{
    _setPeer(serialNumber.c_str(), peer, context);
}

std::vector<std::string> FakeLibrary::callLog() const
{
    // Sized and fetched in two calls like written(), then split into one entry per logged call.
    std::string text(_callLog(nullptr, 0), '\0');
    _callLog(&text[0], text.size());
    return TestSupport::splitLines(text);
}

void FakeLibrary::clearLog() const
{
    _clearLog();
}

} // namespace FakeFtd2xx

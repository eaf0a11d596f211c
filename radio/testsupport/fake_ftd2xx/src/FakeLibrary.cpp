#include "FakeFtd2xx/FakeLibrary.h"

#include <dlfcn.h>
#include <sstream>
#include <stdexcept>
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

FakeLibrary::FakeLibrary(const std::string& path) : _path(path)
{
    // The same flags as the driver, so both share one loaded copy.
    _handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle)
        throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    _configure = reinterpret_cast<FakeFtd2xxConfigure>(symbol("fake_ftd2xx_configure"));
    _fail = reinterpret_cast<FakeFtd2xxFail>(symbol("fake_ftd2xx_fail"));
    _queueRead = reinterpret_cast<FakeFtd2xxQueueRead>(symbol("fake_ftd2xx_queue_read"));
    _limitWrite = reinterpret_cast<FakeFtd2xxLimitWrite>(symbol("fake_ftd2xx_limit_write"));
    _written = reinterpret_cast<FakeFtd2xxWritten>(symbol("fake_ftd2xx_written"));
    _callLog = reinterpret_cast<FakeFtd2xxCallLog>(symbol("fake_ftd2xx_call_log"));
    _clearLog = reinterpret_cast<FakeFtd2xxClearLog>(symbol("fake_ftd2xx_clear_log"));
    _setPeer = reinterpret_cast<FakeFtd2xxSetPeer>(symbol("fake_ftd2xx_set_peer"));
}

FakeLibrary::~FakeLibrary()
{
    ::dlclose(_handle);
}

void FakeLibrary::select() const
{
    ::setenv("QB_FTD2XX_LIBRARY", _path.c_str(), 1);
}

void FakeLibrary::configure(const std::vector<Device>& devices) const
{
    std::vector<FakeFtd2xxDevice> plain;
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
    std::string text(_callLog(nullptr, 0), '\0');
    _callLog(&text[0], text.size());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

void FakeLibrary::clearLog() const
{
    _clearLog();
}

void* FakeLibrary::symbol(const char* name) const
{
    void* address = ::dlsym(_handle, name);
    if (!address)
        throw std::runtime_error(_path + " lacks " + name);
    return address;
}

} // namespace FakeFtd2xx

#include "FakeUsb/StandIn.h"

#include <dlfcn.h>
#include <sstream>
#include <stdexcept>
#include <stdlib.h>

namespace FakeUsb
{

std::string aardvarkPath()
{
    return FAKE_AARDVARK_LIBRARY;
}

std::string cheetahPath()
{
    return FAKE_CHEETAH_LIBRARY;
}

std::string ft4222Path()
{
    return FAKE_FT4222_LIBRARY;
}

StandIn::StandIn(const std::string& path) : _path(path)
{
    // The same flags as the adapters, so both share one loaded copy.
    _handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!_handle)
        throw std::runtime_error("cannot load " + path + ": " + ::dlerror());
    // The casts are unchecked: each pointer type must match the signature of the library function
    // with that name.
    _reset = reinterpret_cast<FakeUsbReset>(symbol("fake_vendor_reset"));
    _setDevices = reinterpret_cast<FakeUsbSetDevices>(symbol("fake_vendor_set_devices"));
    _setResult = reinterpret_cast<FakeUsbSetResult>(symbol("fake_vendor_set_result"));
    _setValue = reinterpret_cast<FakeUsbSetValue>(symbol("fake_vendor_set_value"));
    _queueIn = reinterpret_cast<FakeUsbQueueIn>(symbol("fake_vendor_queue_in"));
    _limit = reinterpret_cast<FakeUsbLimit>(symbol("fake_vendor_limit"));
    _callLog = reinterpret_cast<FakeUsbCallLog>(symbol("fake_vendor_call_log"));
    _reset();
}

StandIn::~StandIn()
{
    ::dlclose(_handle);
}

void StandIn::select(const char* variable) const
{
    ::setenv(variable, _path.c_str(), 1);
}

void StandIn::reset() const
{
    _reset();
}

void StandIn::setDevices(const std::vector<Device>& devices) const
{
    // The library takes two parallel arrays, in which the same index means the same device. An
    // empty list is passed with count 0.
    std::vector<unsigned long> ports;
    std::vector<unsigned long> ids;
    for (const Device& device : devices)
    {
        ports.push_back(device.port);
        ids.push_back(device.uniqueId);
    }
    _setDevices(ports.data(), ids.data(), devices.size());
}

void StandIn::setResult(const std::string& function, long result) const
{
    _setResult(function.c_str(), result);
}

void StandIn::setValue(const std::string& name, long value) const
{
    _setValue(name.c_str(), value);
}

void StandIn::queueIn(const std::string& bytes) const
{
    _queueIn(bytes.data(), bytes.size());
}

void StandIn::limit(unsigned long count) const
{
    _limit(count);
}

std::vector<std::string> StandIn::callLog() const
{
    // The first call, without a buffer, only asks for the length; the second fills a string of
    // that size.
    std::string text(_callLog(nullptr, 0), '\0');
    _callLog(&text[0], text.size());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> StandIn::calls(const std::string& function) const
{
    std::vector<std::string> lines;
    for (const std::string& line : callLog())
    {
        // The space keeps longer names out: "open" matches "open" and "open 1", but not "open_ext
        // 1".
        if (line == function || line.compare(0, function.size() + 1, function + " ") == 0)
            lines.push_back(line);
    }
    return lines;
}

void* StandIn::symbol(const char* name) const
{
    void* address = ::dlsym(_handle, name);
    // The functions looked up here are all required, so a missing one fails at construction and
    // not at its first use.
    if (!address)
        throw std::runtime_error(_path + " lacks " + name);
    return address;
}

} // namespace FakeUsb

#include "FakeUsb/StandIn.h"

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

// The entries are looked up in _library, so it must stay the first member declared. The final
// reset drops what an earlier user of the same loaded copy left behind.
StandIn::StandIn(const std::string& path)
    : _library(path), _reset(_library.entry<FakeUsbReset>("fake_vendor_reset")),
      _setDevices(_library.entry<FakeUsbSetDevices>("fake_vendor_set_devices")),
      _setResult(_library.entry<FakeUsbSetResult>("fake_vendor_set_result")),
      _setValue(_library.entry<FakeUsbSetValue>("fake_vendor_set_value")),
      _queueIn(_library.entry<FakeUsbQueueIn>("fake_vendor_queue_in")),
      _limit(_library.entry<FakeUsbLimit>("fake_vendor_limit")),
      _callLog(_library.entry<FakeUsbCallLog>("fake_vendor_call_log"))
{
    _reset();
}

void StandIn::select(const char* variable) const
{
    ::setenv(variable, _library.path().c_str(), 1);
}

void StandIn::reset() const
{
    _reset();
}

void StandIn::setDevices(const std::vector<Device>& devices) const
{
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
    // The first call only asks for the length, the second fills the buffer.
    std::string text(_callLog(nullptr, 0), '\0');
    _callLog(&text[0], text.size());
    return TestSupport::splitLines(text);
}

std::vector<std::string> StandIn::calls(const std::string& function) const
{
    std::vector<std::string> lines;
    for (const std::string& line : callLog())
    {
        // The space after the name keeps longer names out: "c_ch_open" does not match a line
        // starting "c_ch_open_ext". The equality covers calls logged without arguments.
        if (line == function || line.compare(0, function.size() + 1, function + " ") == 0)
            lines.push_back(line);
    }
    return lines;
}

} // namespace FakeUsb

// A stand-in USB adapter library as a test drives it: loaded by path, its
// control entries resolved. The adapter under test reaches the same loaded
// copy when the library's variable names that path (select()).
#pragma once

#include "FakeUsb/Control.h"
#include "LoadedLibrary.h"

#include <string>
#include <vector>

namespace FakeUsb
{

// The built stand-ins.
std::string aardvarkPath();
std::string cheetahPath();
std::string ft4222Path();

struct Device
{
    unsigned long port = 0;
    unsigned long uniqueId = 0;
};

class StandIn
{
public:
    // Loads the library at the path and resets it; raises std::runtime_error
    // when it cannot.
    explicit StandIn(const std::string& path);

    // Points the variable (QB_AARDVARK_LIBRARY...) at this library.
    void select(const char* variable) const;

    void reset() const;
    void setDevices(const std::vector<Device>& devices) const;
    void setResult(const std::string& function, long result) const;
    void setValue(const std::string& name, long value) const;
    void queueIn(const std::string& bytes) const;
    void limit(unsigned long count) const;
    std::vector<std::string> callLog() const;
    // The log lines of one function.
    std::vector<std::string> calls(const std::string& function) const;

private:
    TestSupport::LoadedLibrary _library;
    FakeUsbReset _reset = nullptr;
    FakeUsbSetDevices _setDevices = nullptr;
    FakeUsbSetResult _setResult = nullptr;
    FakeUsbSetValue _setValue = nullptr;
    FakeUsbQueueIn _queueIn = nullptr;
    FakeUsbLimit _limit = nullptr;
    FakeUsbCallLog _callLog = nullptr;
};

} // namespace FakeUsb

// The stand-in FTDI library as a test drives it: loaded by path, its control
// entries resolved. The driver under test reaches the same loaded copy when
// QB_FTD2XX_LIBRARY names that path (select()).
#pragma once

#include "FakeFtd2xx/Control.h"
#include "LoadedLibrary.h"

#include <string>
#include <vector>

namespace FakeFtd2xx
{

// The built stand-in, and its variant without FT_GetDriverVersion.
std::string libraryPath();
std::string libraryWithoutDriverVersionPath();

struct Device
{
    std::string serialNumber;
    std::string description;
    unsigned long flags = 0;
    unsigned long type = 0;
    unsigned long id = 0;
    unsigned long locationId = 0;
};

class FakeLibrary
{
public:
    // Loads the library at the path; raises std::runtime_error when it cannot.
    explicit FakeLibrary(const std::string& path = libraryPath());

    // Points the driver's library setting at this library.
    void select() const;

    void configure(const std::vector<Device>& devices) const;
    void fail(const std::string& entryPoint, unsigned long status) const;
    void queueRead(const std::string& serialNumber, const std::string& bytes) const;
    void limitWrite(const std::string& serialNumber, unsigned long count) const;
    std::string written(const std::string& serialNumber) const;
    // The device's model gets every write; its answer goes through queueRead.
    // Null removes it. The caller keeps the context alive while it is set.
    void setPeer(const std::string& serialNumber, FakeFtd2xxPeer peer, void* context) const;
    // One "FT_Name arg arg" line per call since the last configure or clear.
    std::vector<std::string> callLog() const;
    void clearLog() const;

private:
    TestSupport::LoadedLibrary _library;
    FakeFtd2xxConfigure _configure = nullptr;
    FakeFtd2xxFail _fail = nullptr;
    FakeFtd2xxQueueRead _queueRead = nullptr;
    FakeFtd2xxLimitWrite _limitWrite = nullptr;
    FakeFtd2xxWritten _written = nullptr;
    FakeFtd2xxCallLog _callLog = nullptr;
    FakeFtd2xxClearLog _clearLog = nullptr;
    FakeFtd2xxSetPeer _setPeer = nullptr;
};

} // namespace FakeFtd2xx

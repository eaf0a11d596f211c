// The FTDI device library, loaded by name at run time and never linked: its
// twenty entry points bound. One driver per plug-in module, created on
// first use; a failed creation is tried again by the next use.
#pragma once

#include "Util/System/Functor.h"

#include <Poco/SharedLibrary.h>

#include <cstdint>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{

// One node of the library's device list: 100 bytes, 32-bit fields.
struct DeviceListInfoNode
{
    std::uint32_t flags;
    std::uint32_t type;
    std::uint32_t id;
    std::uint32_t locationId;
    char serialNumber[16];
    char description[64];
    std::uint32_t handle;
};
static_assert(sizeof(DeviceListInfoNode) == 100, "the library's device list node is 100 bytes");

class Ftd2xxDriver : public Poco::SharedLibrary
{
public:
    template <class... Args>
    using Entry = Util::System::Functor<unsigned long, Util::System::Seq<Args...>>;

    // Loads "libftd2xx.so", or the library QB_FTD2XX_LIBRARY names (a bare
    // name, looked for beside the plug-in first, or an absolute path), and
    // binds every entry point in table order.
    // Raises Poco::LibraryLoadException naming "ftd2xx", or
    // Poco::NotFoundException with the name of a missing entry point.
    Ftd2xxDriver();
    ~Ftd2xxDriver() override;

    // The module's driver, created here on first use; owned by the module.
    static Ftd2xxDriver* instance();
    // Whether instance() succeeds: false when the library is missing or incomplete.
    static bool isAvailable();

    Entry<int, void**> FT_Open;
    Entry<void*, unsigned long, void**> FT_OpenEx;
    Entry<void*> FT_Close;
    Entry<void*, void*, unsigned long, unsigned long*> FT_Read;
    Entry<void*, void*, unsigned long, unsigned long*> FT_Write;
    Entry<void*, unsigned long> FT_SetBaudRate;
    Entry<void*, unsigned char, unsigned char, unsigned char> FT_SetDataCharacteristics;
    Entry<void*, unsigned short, unsigned char, unsigned char> FT_SetFlowControl;
    Entry<void*, unsigned long> FT_Purge;
    Entry<void*, unsigned long, unsigned long> FT_SetTimeouts;
    Entry<void*, unsigned char> FT_SetLatencyTimer;
    Entry<void*, unsigned long, unsigned long> FT_SetUSBParameters;
    Entry<void*, unsigned long*, unsigned long*, char*, char*, void*> FT_GetDeviceInfo;
    Entry<unsigned long*> FT_CreateDeviceInfoList;
    Entry<DeviceListInfoNode*, unsigned long*> FT_GetDeviceInfoList;
    Entry<void*, unsigned long*> FT_GetDriverVersion;
    Entry<void*> FT_ResetDevice;
    Entry<void*> FT_SetRts;
    Entry<void*, unsigned long*> FT_GetQueueStatus;
    // Eight arguments, more than a functor carries: a plain pointer.
    unsigned long (*FT_GetDeviceInfoDetail)(unsigned long index, unsigned long* flags,
                                            unsigned long* type, unsigned long* id,
                                            unsigned long* locationId, char* serialNumber,
                                            char* description, void** handle) = nullptr;

private:
    template <class F> void bind(F& entry, const char* name);
    template <class R, class... Args> void bind(R (*&entry)(Args...), const char* name);
};

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco

#include "Poco/DeviceIO/Ftd2xx/Ftd2xxDriver.h"

#include "Poco/DeviceIO/VendorLibrary.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <memory>

namespace Poco
{
namespace DeviceIO
{
namespace Ftd2xx
{
namespace
{

// Module statics: each plug-in that links the channels has its own driver.
Poco::FastMutex driverMutex;
std::unique_ptr<Ftd2xxDriver> driver; // guarded by driverMutex

} // namespace

Ftd2xxDriver::Ftd2xxDriver()
{
    const std::string name = vendorLibraryPath("QB_FTD2XX_LIBRARY", "libftd2xx.so", "ftd2xx");
    try
    {
        load(name, SHLIB_LOCAL);
    }
    catch (const Poco::LibraryLoadException& e)
    {
        throw Poco::LibraryLoadException("ftd2xx", e.message());
    }
    bind(FT_Open, "FT_Open");
    bind(FT_OpenEx, "FT_OpenEx");
    bind(FT_Close, "FT_Close");
    bind(FT_Read, "FT_Read");
    bind(FT_Write, "FT_Write");
    bind(FT_SetBaudRate, "FT_SetBaudRate");
    bind(FT_SetDataCharacteristics, "FT_SetDataCharacteristics");
    bind(FT_SetFlowControl, "FT_SetFlowControl");
    bind(FT_Purge, "FT_Purge");
    bind(FT_SetTimeouts, "FT_SetTimeouts");
    bind(FT_SetLatencyTimer, "FT_SetLatencyTimer");
    bind(FT_SetUSBParameters, "FT_SetUSBParameters");
    bind(FT_GetDeviceInfo, "FT_GetDeviceInfo");
    bind(FT_CreateDeviceInfoList, "FT_CreateDeviceInfoList");
    bind(FT_GetDeviceInfoList, "FT_GetDeviceInfoList");
    bind(FT_GetDriverVersion, "FT_GetDriverVersion");
    bind(FT_ResetDevice, "FT_ResetDevice");
    bind(FT_SetRts, "FT_SetRts");
    bind(FT_GetQueueStatus, "FT_GetQueueStatus");
    bind(FT_GetDeviceInfoDetail, "FT_GetDeviceInfoDetail");
}

// The functors go in reverse order of binding; the library stays loaded.
Ftd2xxDriver::~Ftd2xxDriver() = default;

template <class F> void Ftd2xxDriver::bind(F& entry, const char* name)
{
    using Function = typename F::FunctionPointer;
    // getSymbol raises Poco::NotFoundException with the name.
    const auto function = reinterpret_cast<Function>(getSymbol(name));
    entry = F(
        std::unique_ptr<typename F::Impl>(new Util::System::FunctorHandler<F, Function>(function)));
}

template <class R, class... Args> void Ftd2xxDriver::bind(R (*&entry)(Args...), const char* name)
{
    entry = reinterpret_cast<R (*)(Args...)>(getSymbol(name));
}

Ftd2xxDriver* Ftd2xxDriver::instance()
{
    Poco::FastMutex::ScopedLock lock(driverMutex);
    if (!driver)
        driver = std::make_unique<Ftd2xxDriver>();
    return driver.get();
}

bool Ftd2xxDriver::isAvailable()
{
    try
    {
        instance();
        return true;
    }
    catch (const Poco::Exception&)
    {
        // Missing, or lacking an entry point: either way not usable.
        return false;
    }
}

} // namespace Ftd2xx
} // namespace DeviceIO
} // namespace Poco

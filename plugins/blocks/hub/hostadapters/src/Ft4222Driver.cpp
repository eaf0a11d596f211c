#include "Hub/Ft4222Driver.h"

#include "Poco/DeviceIO/VendorLibrary.h"

#include <Poco/Mutex.h>

#include <memory>

namespace Hub
{
namespace
{

Poco::FastMutex ft4222DriverMutex;
std::unique_ptr<Ft4222Driver> ft4222Driver; // guarded by ft4222DriverMutex

std::string ft4222LibraryPath()
{
    return Poco::DeviceIO::vendorLibraryPath("QB_FT4222_LIBRARY", "libft4222.so", "LibFT4222");
}

} // namespace

Ft4222Driver::Ft4222Driver()
try : Util
    ::System::LibraryWrap(ft4222LibraryPath())
    {
        bindFunction("FT4222_SetClock", FT4222_SetClock);
        bindFunction("FT4222_GetClock", FT4222_GetClock);
        bindFunction("FT4222_SPIMaster_Init", FT4222_SPIMaster_Init);
        bindFunction("FT4222_GetMaxTransferSize", FT4222_GetMaxTransferSize);
        bindFunction("FT4222_UnInitialize", FT4222_UnInitialize);
        bindFunction("FT4222_SPIMaster_SingleReadWrite", FT4222_SPIMaster_SingleReadWrite);
        bindFunction("FT4222_SPIMaster_SingleWrite", FT4222_SPIMaster_SingleWrite);
        bindFunction("FT4222_GPIO_Init", FT4222_GPIO_Init);
        bindFunction("FT4222_GPIO_Write", FT4222_GPIO_Write);
    }
catch (const Poco::LibraryLoadException& e)
{
    throw Poco::LibraryLoadException("LibFT4222", e.message());
}

Ft4222Driver* Ft4222Driver::instance()
{
    Poco::FastMutex::ScopedLock lock(ft4222DriverMutex);
    if (!ft4222Driver)
        ft4222Driver = std::make_unique<Ft4222Driver>();
    return ft4222Driver.get();
}

} // namespace Hub

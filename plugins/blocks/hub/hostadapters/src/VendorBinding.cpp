#include "Hub/VendorBinding.h"

#include "Hub/driver_status.h"
#include "Poco/DeviceIO/VendorLibrary.h"
#include "Util/System/LibraryWrap.h"

namespace Hub
{

VendorBinding::VendorBinding(const char* variable, const char* defaultName,
                             const char* versionExport, unsigned requiredVersion)
    : _variable(variable), _defaultName(defaultName), _versionExport(versionExport),
      _requiredVersion(requiredVersion)
{
}

VendorBinding::~VendorBinding() = default;

int VendorBinding::loadLocked()
{
    if (_library)
        return 0;
    std::unique_ptr<Util::System::LibraryWrap> library;
    try
    {
        library = std::make_unique<Util::System::LibraryWrap>(
            Poco::DeviceIO::vendorLibraryPath(_variable, _defaultName, _defaultName));
    }
    catch (const Poco::Exception& e)
    {
        driver_print_message(3, "Cannot load %s: %s", _defaultName, e.displayText().c_str());
        return kLibraryMissing;
    }
    if (!library->hasSymbol(_versionExport))
        return kLibraryIncompatible;
    using Version = unsigned (*)();
    const unsigned version = reinterpret_cast<Version>(library->getSymbol(_versionExport))();
    if ((version >> 8) != (_requiredVersion >> 8) || (version & 0xFF) < (_requiredVersion & 0xFF))
    {
        driver_print_message(1, "%s: API version %u.%u, %u.%u needed", _defaultName, version >> 8,
                             version & 0xFF, _requiredVersion >> 8, _requiredVersion & 0xFF);
        return kLibraryIncompatible;
    }
    _library = std::move(library);
    return 0;
}

void* VendorBinding::resolve(const char* name, int& status)
{
    std::lock_guard<std::mutex> lock(_mutex);
    status = loadLocked();
    if (status != 0)
        return nullptr;
    if (!_library->hasSymbol(name))
    {
        status = kExportMissing;
        return nullptr;
    }
    return _library->getSymbol(name);
}

} // namespace Hub

// A vendor's USB adapter library reached export by export: loaded on first
// use (and again on later uses while it cannot be), its API version checked,
// each export resolved on its first call. A call that cannot reach the
// library returns a negative status instead, so an adapter whose library is
// missing simply finds no device.
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>

namespace Util
{
namespace System
{
class LibraryWrap;
}
} // namespace Util

namespace Hub
{

class VendorBinding
{
public:
    // Statuses of calls that never reached the library.
    static constexpr int kLibraryMissing = -1;
    static constexpr int kLibraryIncompatible = -2;
    static constexpr int kExportMissing = -3;

    // The library is what variable names, else defaultName (see
    // Poco::DeviceIO::vendorLibraryPath). Its export versionExport returns
    // major * 256 + minor; the major must equal that of requiredVersion and
    // the minor be at least its minor.
    VendorBinding(const char* variable, const char* defaultName, const char* versionExport,
                  unsigned requiredVersion);
    ~VendorBinding();
    VendorBinding(const VendorBinding&) = delete;
    VendorBinding& operator=(const VendorBinding&) = delete;

    // The export's address, or null with one of the statuses above.
    void* resolve(const char* name, int& status);

private:
    int loadLocked();

    const char* _variable;
    const char* _defaultName;
    const char* _versionExport;
    unsigned _requiredVersion;
    std::mutex _mutex; // guards _library
    std::unique_ptr<Util::System::LibraryWrap> _library;
};

template <class Signature> class VendorExport;

// One export called like a function; when the library or the export cannot
// be had, an integer result is the binding's status and a pointer is null.
template <class R, class... Args> class VendorExport<R(Args...)>
{
public:
    VendorExport(VendorBinding& binding, const char* name) : _binding(binding), _name(name) {}

    R operator()(Args... args)
    {
        Function function = _function.load(std::memory_order_acquire);
        if (!function)
        {
            int status = 0;
            function = reinterpret_cast<Function>(_binding.resolve(_name, status));
            if (!function)
                return unavailable(status);
            _function.store(function, std::memory_order_release);
        }
        return function(args...);
    }

private:
    using Function = R (*)(Args...);

    static R unavailable(int status)
    {
        if constexpr (std::is_pointer<R>::value)
            return nullptr;
        else
            return static_cast<R>(status);
    }

    VendorBinding& _binding;
    const char* _name;
    std::atomic<Function> _function{nullptr};
};

} // namespace Hub

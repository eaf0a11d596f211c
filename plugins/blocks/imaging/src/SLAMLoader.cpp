/*
 * Loads a SLAM module from a shared library and forwards calls to the one instance it creates.
 * load() must succeed before a pose can be computed; it first drops any earlier module, and
 * unload(), also run by the destructor, tears everything down. The instance pointer is the sign of
 * a usable module that the other calls test.
 */
#include "Weft/Blocks/Imaging/SLAMLoader.h"

#include "Util/System/CodeTrust.h"
#include "Util/System/DynamicLibrary.h"

#include <Poco/Bugcheck.h>
#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

namespace
{

// Looks the symbol up first, so a missing function gives null and false. The cast trusts the
// caller's pointer type: nothing checks it against the module's real signature.
template <class Function>
bool bindSlamFunction(Util::System::DynamicLibrary& module, const char* name, Function& function)
{
    function =
        module.hasSymbol(name) ? reinterpret_cast<Function>(module.getSymbol(name)) : nullptr;
    return function != nullptr;
}

} // namespace

SLAMLoader::SLAMLoader() = default;

SLAMLoader::~SLAMLoader()
{
    unload();
}

// The part before the last slash or backslash: "mods/slam.so" gives "mods", and a bare "slam.so"
// gives ".".
std::string SLAMLoader::moduleFolder(const std::string& path)
{
    const std::size_t separator = path.find_last_of("/\\");
    return separator == std::string::npos ? "." : path.substr(0, separator);
}

// Returns 1 when loaded, 0 when the file could not be opened or was refused, and -1 when a
// function is missing. Only 0 fills in the reason, which may be null.
int SLAMLoader::load(const std::string& path, std::string* reason)
{
    unload();
    // dlopen would take an empty name for the program itself.
    if (path.empty())
    {
        if (reason)
            *reason = "no module file given";
        return 0;
    }
    // The full path: a relative name is taken from the trusted project's
    // folder, never looked up along the library search path.
    try
    {
        const std::string file = Util::System::CodeTrust::libraryPath(path);
        Util::System::CodeTrust::check("The SLAM module " + file);
        _module = std::make_unique<Util::System::DynamicLibrary>(file);
    }
    catch (const Poco::Exception& e)
    {
        if (reason)
            *reason = e.message();
        return 0;
    }
    const bool complete = bindSlamFunction(*_module, "create", _create) &&
                          bindSlamFunction(*_module, "version", _version) &&
                          bindSlamFunction(*_module, "loadSettings", _loadSettings) &&
                          bindSlamFunction(*_module, "computeRelativePose", _computeRelativePose) &&
                          bindSlamFunction(*_module, "destroy", _destroy);
    if (!complete)
    {
        // No instance exists yet, so unload() does not call _destroy, which may still be null
        // here.
        unload();
        return -1;
    }
    _instance = _create();
    return 1;
}

void SLAMLoader::unload()
{
    if (_instance)
    {
        // The instance goes first, because _destroy points into the module's code and cannot be
        // called once the module is released.
        _destroy(_instance);
        _instance = nullptr;
    }
    _module.reset();
    _create = nullptr;
    _version = nullptr;
    _loadSettings = nullptr;
    _computeRelativePose = nullptr;
    _destroy = nullptr;
}

int SLAMLoader::version() const
{
    return _instance ? _version() : 0;
}

bool SLAMLoader::loadSettings(const std::string& path) const
{
    if (!_instance)
        return false;
    // An empty path means no settings are wanted and counts as success.
    if (path.empty())
        return true;
    return _loadSettings(_instance, path.c_str()) != 0;
}

bool SLAMLoader::computeRelativePose(const SlamInput& input, SlamOutput& output) const
{
    // Callers must have loaded a module. The true returned says only that the call was made;
    // whether a pose was found is in the output.
    poco_check_ptr(_instance);
    _computeRelativePose(_instance, &input, &output);
    return true;
}

} // namespace Imaging
} // namespace Blocks
} // namespace Weft

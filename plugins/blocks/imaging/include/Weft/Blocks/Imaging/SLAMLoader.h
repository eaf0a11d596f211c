// Loads a pose-estimation module (SlamModule.h) by path, keeps one instance
// of it and calls its functions. Used on one thread at a time: the flow's
// worker of the block that owns it.
#pragma once

#include "Weft/Blocks/Imaging/SlamModule.h"

#include <memory>
#include <string>

namespace Util
{
namespace System
{
class DynamicLibrary;
}
} // namespace Util

namespace Weft
{
namespace Blocks
{
namespace Imaging
{

class SLAMLoader
{
public:
    SLAMLoader();
    virtual ~SLAMLoader();
    SLAMLoader(const SLAMLoader&) = delete;
    SLAMLoader& operator=(const SLAMLoader&) = delete;

    // The folder a module's own libraries are expected in: the path up to its
    // last '/' or '\', or "." for a bare file name.
    static std::string moduleFolder(const std::string& path);

    // Unloads, then loads the module at path and creates an instance: 1; 0
    // when path is empty or cannot be loaded (reason, when given, says why);
    // -1 when the module lacks one of the five functions (it is unloaded).
    int load(const std::string& path, std::string* reason = nullptr);
    // Destroys the instance and frees the module.
    void unload();
    // The module's version with an instance, else 0.
    int version() const;
    // False without an instance; true for an empty path, without asking the
    // module; else whether the module accepted the file.
    bool loadSettings(const std::string& path) const;
    // Only with an instance.
    bool computeRelativePose(const SlamInput& input, SlamOutput& output) const;

private:
    std::unique_ptr<Util::System::DynamicLibrary> _module;
    SlamCreateFunction _create = nullptr;
    SlamVersionFunction _version = nullptr;
    SlamLoadSettingsFunction _loadSettings = nullptr;
    SlamComputeRelativePoseFunction _computeRelativePose = nullptr;
    SlamDestroyFunction _destroy = nullptr;
    void* _instance = nullptr;
};

} // namespace Imaging
} // namespace Blocks
} // namespace Weft

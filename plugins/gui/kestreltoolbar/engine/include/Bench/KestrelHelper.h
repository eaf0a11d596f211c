// Moves between the project's element tree and the engine blocks of a
// sensor-hub device plug-in: device plug-ins by name, a block element's
// engine block and back, a device's type, the designer a generated file
// belongs to, and pointing a device block at a new firmware image.
// GUI thread (or the console runner's main thread); no state.
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <string>

namespace Weft
{
namespace Core
{
class Filter;
template <typename T> class ValueProperty;
} // namespace Core
} // namespace Weft

namespace Hub
{
class BlockDesignerBase;
class BlockDeviceBase;
} // namespace Hub

namespace Bench
{

class BuildEnvironment;
class FilterElement;
class FilterPluginElement;

class KESTREL_BUILD_API KestrelHelper
{
public:
    // The plug-in's name begins with "KX" or "HBX" (case-sensitive).
    static bool isDevicePlugin(const FilterPluginElement* plugin);
    // The element's engine block, or null while it has none.
    static Weft::Core::Filter* asDeviceBlock(const FilterElement* element);
    // The block element of the current project that owns block (identity);
    // Poco::IllegalStateException "Cannot find '<name>' block from current project".
    static FilterElement* asElement(const Weft::Core::Filter& block);
    // The block type less its "Block" ("BlockKX5170" gives "KX5170").
    static std::string getDeviceType(const Hub::BlockDeviceBase& device);
    // The device's designer whose include file is named fileName, or null.
    static Hub::BlockDesignerBase*
    getDesignerBlockFromSourceFile(const Hub::BlockDeviceBase& device, const std::string& fileName);
    // Leaves replay, disconnects, and stores the image relative to
    // VLTN_CURRENT_SDK_PATH when there is one to store and the environment
    // can flash; Poco::NotFoundException when the variable is unset then.
    static void updateFlashImage(FilterElement* element, const BuildEnvironment& environment,
                                 const std::string& imagePath);
};

// Sets the stored text only when it differs, so that an unchanged value
// tells no observer; true when it was set.
KESTREL_BUILD_API bool
setStringPropertyIfChanged(const Weft::Core::ValueProperty<std::string>& property,
                           const std::string& value);

} // namespace Bench

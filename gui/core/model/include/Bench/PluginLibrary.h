// A loaded GUI plug-in library with its three entry points bound: the
// manifest, and the calls that install and uninstall what it offers. The
// library is unloaded when the object goes.
#pragma once

#include "Bench/Export.h"

#include "Util/System/Functor.h"
#include "Util/System/LibraryWrap.h"

#include <string>

namespace Bench
{

class BENCH_CORE_API PluginLibrary : public Util::System::LibraryWrap
{
public:
    // Poco::LibraryLoadException when the library cannot be loaded;
    // Poco::NotFoundException naming a missing entry point (the library is
    // unloaded again).
    explicit PluginLibrary(const std::string& path);
    ~PluginLibrary() override;

    Util::System::Functor<void> installPlugin;
    Util::System::Functor<void> uninstallPlugin;
    Util::System::Functor<const char*> pluginManifest;
};

} // namespace Bench

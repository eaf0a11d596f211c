/*
 * Binds the two latch functions of a plug-in already in the process, and opens the latch when the
 * object goes.
 */
#include "Bench/Testing/CommandLatch.h"

#include <Poco/Exception.h>

#include <dlfcn.h>

namespace Bench
{
namespace Testing
{

namespace
{

template <class F> F bound(void* library, const char* name)
{
    void* symbol = dlsym(library, name);
    if (!symbol)
        throw Poco::NotFoundException(name);
    return reinterpret_cast<F>(symbol);
}

} // namespace

// RTLD_NOLOAD finds the loaded library and never loads it, but still adds a reference, which
// dlclose() in the destructor gives back.
CommandLatch::CommandLatch(const std::string& pluginPath)
    : _library(dlopen(pluginPath.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD))
{
    if (!_library)
        throw Poco::LibraryLoadException("not loaded: " + pluginPath);
    _close = bound<void (*)()>(_library, "pinTestCloseLatch");
    _open = bound<void (*)()>(_library, "pinTestOpenLatch");
}

CommandLatch::~CommandLatch()
{
    _open();
    dlclose(_library);
}

} // namespace Testing
} // namespace Bench

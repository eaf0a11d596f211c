#include "OwnLoads.h"

#include "HeldLoads.h"
#include "ImportSlots.h"
#include "LoaderNames.h"

#include "Util/System/ElfDependencies.h"

#include <Poco/Exception.h>
#include <Poco/Mutex.h>

#include <atomic>
#include <dlfcn.h>
#include <fcntl.h>
#include <link.h>
#include <map>
#include <memory>

namespace Util
{
namespace System
{
namespace Private
{

namespace
{

using ProcessOpen = void* (*)(const char*, int);
using ProcessError = char* (*)();

// What the process's own code binds to (the C library's, or what stands in
// front of it, such as a sanitizer's).
ProcessOpen processOpen()
{
    static const auto open = reinterpret_cast<ProcessOpen>(dlsym(RTLD_DEFAULT, "dlopen"));
    return open;
}

ProcessError processError()
{
    static const auto error = reinterpret_cast<ProcessError>(dlsym(RTLD_DEFAULT, "dlerror"));
    return error;
}

// The reason of this thread's last refused open, until dlerror tells it.
std::string& pendingError()
{
    thread_local std::string pending;
    return pending;
}

void* checkedOpen(const std::string& path, int mode, HeldLoads& held)
{
    CheckedFilesPointer checked = CheckedFiles::check(path, DynamicLibrary::ReachedFiles);
    if (!checked)
        return processOpen()(path.c_str(), mode);
    return held.open(std::move(checked), mode, processOpen());
}

std::atomic<OwnLoads::Opener> opener{&checkedOpen};

// Who asks: an adopted library, or the program.
struct Caller
{
    std::string path;
    ElfDependencies::Dynamic dynamic;
    std::shared_ptr<HeldLoads> held = std::make_shared<HeldLoads>();
};

struct Adopted
{
    Caller caller;
    unsigned count = 0;
};

struct State
{
    // Guards adopted, and is held over each rewrite of a library's imports.
    Poco::FastMutex mutex;
    std::map<const link_map*, Adopted> adopted;
};

// Never destroyed: libraries are released until the process ends.
State& state()
{
    static State* const instance = new State;
    return *instance;
}

const Caller& program()
{
    static const Caller caller = []
    {
        Caller self;
        self.path = ElfDependencies::canonical("/proc/self/exe");
        FileDescriptor file(::open("/proc/self/exe", O_RDONLY | O_CLOEXEC));
        try
        {
            if (file.isOpen())
                ElfDependencies::readDynamic(file.get(), self.path, self.dynamic);
        }
        catch (const Poco::Exception&)
        {
            // Searched as a program without a search path of its own.
        }
        return self;
    }();
    return caller;
}

Caller callerAt(void* address)
{
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) && map)
    {
        State& s = state();
        Poco::FastMutex::ScopedLock lock(s.mutex);
        const auto found = s.adopted.find(map);
        if (found != s.adopted.end())
            return found->second.caller;
    }
    return program();
}

link_map* mapOf(void* handle)
{
    link_map* map = nullptr;
    return dlinfo(handle, RTLD_DI_LINKMAP, &map) == 0 ? map : nullptr;
}

} // namespace

void OwnLoads::setOpener(Opener replacement)
{
    opener = replacement;
}

// Not inlined: the return address is the caller's.
__attribute__((noinline)) void* OwnLoads::open(const char* name, int mode)
{
    void* const address = __builtin_return_address(0);
    pendingError().clear();
    // Asking whether one is loaded loads nothing.
    if (!name || (mode & RTLD_NOLOAD) != 0)
        return processOpen()(name, mode);
    try
    {
        const Caller caller = callerAt(address);
        const std::string found = ElfDependencies::locate(name, caller.path, caller.dynamic);
        if (found.empty())
            return processOpen()(name, mode);
        if (ElfDependencies::isInstalledFile(ElfDependencies::canonical(found)))
            return processOpen()(found.c_str(), mode);
        return opener.load()(found, mode, *caller.held);
    }
    catch (const Poco::Exception& e)
    {
        pendingError() = e.message();
    }
    catch (const std::exception& e)
    {
        pendingError() = e.what();
    }
    return nullptr;
}

char* OwnLoads::error()
{
    thread_local std::string shown;
    std::string& pending = pendingError();
    if (pending.empty())
        return processError()();
    // What the loader holds is older than the refusal.
    processError()();
    shown.swap(pending);
    pending.clear();
    return &shown[0];
}

void OwnLoads::adopt(void* handle, int fd, const std::string& path)
{
    link_map* const map = mapOf(handle);
    if (!map)
        cannotLoadChecked(path, "the loader does not tell where it lies");
    // Rewritten under the lock, once: two loads of one library (a dependency
    // two libraries share) would otherwise lift and give back its pages'
    // protection amid each other's stores.
    State& s = state();
    Poco::FastMutex::ScopedLock lock(s.mutex);
    auto entry = s.adopted.find(map);
    if (entry == s.adopted.end())
    {
        Caller caller;
        caller.path = path;
        try
        {
            ElfDependencies::readDynamic(fd, path, caller.dynamic);
        }
        catch (const Poco::Exception& e)
        {
            cannotLoadChecked(path, e.message());
        }
        ImportSlots::replace(*map, fd, path,
                             {{"dlopen", reinterpret_cast<void*>(&OwnLoads::open)},
                              {"dlerror", reinterpret_cast<void*>(&OwnLoads::error)}});
        entry = s.adopted.emplace(map, Adopted{std::move(caller), 0}).first;
    }
    ++entry->second.count;
}

void OwnLoads::release(void* handle)
{
    // Released outside the lock: it unloads what the library loaded, whose
    // own releases come here.
    std::shared_ptr<HeldLoads> held;
    {
        State& s = state();
        Poco::FastMutex::ScopedLock lock(s.mutex);
        const auto found = s.adopted.find(mapOf(handle));
        if (found == s.adopted.end() || --found->second.count > 0)
            return;
        held = std::move(found->second.caller.held);
        s.adopted.erase(found);
    }
}

} // namespace Private
} // namespace System
} // namespace Util

// Opens a library by a name as if this library asked for it: the loader
// searches a name first along the DT_RPATH of the library the call comes
// from, here $ORIGIN, the folder this library was loaded from. The open
// function comes from the caller, so that no interposed dlopen (a
// sanitizer's) stands between, which would make itself the caller.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) void*
utilSystemOpenAs(void* (*open)(const char*, int), const char* name, int flags)
{
    void* handle = open(name, flags);
    // Keeps the call a call: a jump would leave the caller's return address
    // to the loader, and with it the caller's search path.
    __asm__ volatile("" : "+r"(handle));
    return handle;
}

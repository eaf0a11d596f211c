// Base of the objects that hold a loaded library of the system and call
// functions it exports. Loads like DynamicLibrary; destroying it never throws,
// so a wrapper can go away safely during error handling and shutdown.
#pragma once

#include "Util/System/DynamicLibrary.h"
#include "Util/System/Export.h"
#include "Util/System/Functor.h"

#include <Poco/Exception.h>
#include <Poco/SharedLibrary.h>

#include <string>

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API LibraryWrap : public Poco::SharedLibrary
{
public:
    // Raises Poco::LibraryLoadException when the library cannot be loaded.
    explicit LibraryWrap(const std::string& path);
    LibraryWrap(const LibraryWrap&) = delete;
    LibraryWrap& operator=(const LibraryWrap&) = delete;
    virtual ~LibraryWrap();

protected:
    // Binds the export called name, whose signature the functor's type gives,
    // replacing what functor held. Raises Poco::NotFoundException naming the
    // export when the library has none of that name.
    template <class R, class TList>
    void bindFunction(const std::string& name, Functor<R, TList>& functor)
    {
        using FunctionPointer = typename Functor<R, TList>::FunctionPointer;
        functor = Functor<R, TList>(reinterpret_cast<FunctionPointer>(getSymbol(name)));
    }

private:
    Private::CheckedFilesPointer _checked;
};

} // namespace System
} // namespace Util

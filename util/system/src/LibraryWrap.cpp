#include "Util/System/LibraryWrap.h"

#include "BoundLoad.h"

namespace Util
{
namespace System
{

LibraryWrap::LibraryWrap(const std::string& path) : _checked(Private::boundLoad(*this, path)) {}

LibraryWrap::~LibraryWrap()
{
    try
    {
        unload();
    }
    catch (...)
    {
        // Destroyed during error handling and shutdown: a failed unload must not escape.
    }
}

} // namespace System
} // namespace Util

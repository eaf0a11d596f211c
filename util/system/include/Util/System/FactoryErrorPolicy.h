// What a name-keyed object factory does when asked for a key without a creator.
#pragma once

#include "Util/System/Export.h"

#include <exception>

namespace Util
{
namespace System
{

template <class Key, class T> class DefaultFactoryErrorPolicy
{
public:
    // Exported so that it is caught as itself in any library.
    class UTIL_SYSTEM_API Exception : public std::exception
    {
    public:
        const char* what() const noexcept override { return "Unknown Type"; }
    };

    // Never returns.
    static T* onUnknownType(const Key&) { throw Exception(); }
};

} // namespace System
} // namespace Util

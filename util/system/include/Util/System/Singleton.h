// Publishes the one object of a class that the application constructs itself;
// nothing is created on first use.
//
// Each instantiation must be a single variable across all libraries, so the
// library that owns T instantiates it once and exports it:
//   in T's header:   extern template class Util::System::Singleton<T>;
//   in T's source:   template class Util::System::Singleton<T>;
// Other libraries and plug-ins then refer to that one variable.
#pragma once

#include "Util/System/Export.h"

#include <Poco/Exception.h>

namespace Util
{
namespace System
{

template <class T> class UTIL_SYSTEM_API Singleton
{
public:
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

    // The one object; raises Poco::NullPointerException while there is none.
    static T& instance()
    {
        if (!_instance)
            throw Poco::NullPointerException("No instance exists yet");
        return *instancePtr();
    }

    // The one object, or null before it is made and after it is destroyed.
    static T* instancePtr() { return _instance ? static_cast<T*>(_instance) : nullptr; }

protected:
    // Keeps the base part: while this constructor runs the object is not a T
    // yet, so casting down to T here would be undefined. Readers cast once the
    // T is complete.
    Singleton() { _instance = this; }
    ~Singleton() { _instance = nullptr; }

private:
    static Singleton* _instance;
};

template <class T> Singleton<T>* Singleton<T>::_instance = nullptr;

} // namespace System
} // namespace Util

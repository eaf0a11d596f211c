// A scope guard over a flag of Size bytes: sets it for the scope and writes
// the old value back when the scope ends, also when it is left by an
// exception. Guards against re-entrant notifications are built on it.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>

namespace Bench
{

template <std::size_t Size> class ScopedModifier
{
public:
    template <typename T> explicit ScopedModifier(T& target, T value = T(1)) : _target(&target)
    {
        static_assert(sizeof(T) == Size, "the guarded value must have the guard's size");
        static_assert(std::is_trivially_copyable<T>::value, "the guarded value is copied bytewise");
        std::memcpy(_saved, &target, Size);
        target = value;
    }

    virtual ~ScopedModifier() { std::memcpy(_target, _saved, Size); }

    ScopedModifier(const ScopedModifier&) = delete;
    ScopedModifier& operator=(const ScopedModifier&) = delete;

private:
    void* _target;
    unsigned char _saved[Size];
};

} // namespace Bench

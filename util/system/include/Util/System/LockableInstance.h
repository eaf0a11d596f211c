// Gives an object its own mutex that its owner locks around each use; the
// object itself never locks. Mutex is Poco::Mutex or Poco::NullMutex.
#pragma once

namespace Util
{
namespace System
{

template <class Mutex> class LockableInstance
{
public:
    using MutexType = Mutex;
    using ScopedLock = typename Mutex::ScopedLock;

    LockableInstance() = default;
    // A copy gets a mutex of its own; a lock is never shared by copying.
    LockableInstance(const LockableInstance&) {}
    LockableInstance& operator=(const LockableInstance&) { return *this; }
    virtual ~LockableInstance() = default;

    // Lock for a scope with: ScopedLock lock(x.getMutex());
    Mutex& getMutex() const { return _mutex; }

private:
    mutable Mutex _mutex;
};

// A container (or any T) together with its own lock. When T is lockable
// itself (a Registry), the outer lock is the one that names resolve to.
template <class T, class Mutex>
class InheritLockableInstance : public T, public LockableInstance<Mutex>
{
public:
    using MutexType = Mutex;
    using ScopedLock = typename Mutex::ScopedLock;
    using LockableInstance<Mutex>::getMutex;
    using T::T;
    InheritLockableInstance() = default;
};

} // namespace System
} // namespace Util

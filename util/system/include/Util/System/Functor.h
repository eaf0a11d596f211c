// Copyable callables made from a function pointer or from an object and one of
// its member functions. Argument types are given as NullType (no argument) or
// Seq<A1, ...>: Functor<void>, Functor<void, Seq<const std::string&>>.
// Classes that keep a callback hold only its implementation (cloneImpl()).
#pragma once

#include <Poco/Exception.h>

#include <memory>
#include <type_traits>
#include <utility>

namespace Util
{
namespace System
{

// Ends a type list.
class NullType
{
};

// Up to six argument types, padded with NullType.
template <class A1 = NullType, class A2 = NullType, class A3 = NullType, class A4 = NullType,
          class A5 = NullType, class A6 = NullType>
struct Seq
{
};

namespace Private
{

template <class... Args> struct TypeList
{
};

template <class List, class A> struct Append;

template <class... Args, class A> struct Append<TypeList<Args...>, A>
{
    using Type = TypeList<Args..., A>;
};

template <class... Args> struct Append<TypeList<Args...>, NullType>
{
    using Type = TypeList<Args...>;
};

// The argument types named by a functor's type list.
template <class TList> struct Arguments
{
    // A single type given directly: Functor<void, const std::string&>.
    using Type = TypeList<TList>;
};

template <> struct Arguments<NullType>
{
    using Type = TypeList<>;
};

template <class A1, class A2, class A3, class A4, class A5, class A6>
struct Arguments<Seq<A1, A2, A3, A4, A5, A6>>
{
    using Type = typename Append<
        typename Append<
            typename Append<
                typename Append<typename Append<typename Append<TypeList<>, A1>::Type, A2>::Type,
                                A3>::Type,
                A4>::Type,
            A5>::Type,
        A6>::Type;
};

template <class R> class FunctorImplBase
{
public:
    virtual ~FunctorImplBase() = default;
    virtual FunctorImplBase* clone() const = 0;
};

template <class R, class List> class FunctorCall;

template <class R, class... Args>
class FunctorCall<R, TypeList<Args...>> : public FunctorImplBase<R>
{
public:
    using FunctionPointer = R (*)(Args...);

    virtual R operator()(Args... args) = 0;
};

template <class Impl, class Fn, class List> class FunctionCaller;

template <class Impl, class Fn, class... Args>
class FunctionCaller<Impl, Fn, TypeList<Args...>> : public Impl
{
public:
    explicit FunctionCaller(const Fn& fn) : _fn(fn) {}

    typename Impl::ResultType operator()(Args... args) override
    {
        return _fn(std::forward<Args>(args)...);
    }

private:
    Fn _fn;
};

template <class Impl, class ObjPtr, class MemFn, class List> class MemberCaller;

template <class Impl, class ObjPtr, class MemFn, class... Args>
class MemberCaller<Impl, ObjPtr, MemFn, TypeList<Args...>> : public Impl
{
public:
    MemberCaller(const ObjPtr& object, MemFn memFn) : _object(object), _memFn(memFn) {}

    typename Impl::ResultType operator()(Args... args) override
    {
        return ((*_object).*_memFn)(std::forward<Args>(args)...);
    }

private:
    ObjPtr _object;
    MemFn _memFn;
};

} // namespace Private

// The call interface of a functor with result R and argument list TList.
template <class R, class TList = NullType>
class FunctorImpl : public Private::FunctorCall<R, typename Private::Arguments<TList>::Type>
{
public:
    using ResultType = R;
    using ParmList = TList;

    FunctorImpl* clone() const override = 0;
};

// Implementation over a callable of type Fn (a plain function pointer here).
template <class F, class Fn>
class FunctorHandler
    : public Private::FunctionCaller<typename F::Impl, Fn, typename F::ArgumentTypes>
{
public:
    explicit FunctorHandler(const Fn& fn)
        : Private::FunctionCaller<typename F::Impl, Fn, typename F::ArgumentTypes>(fn)
    {
    }

    FunctorHandler* clone() const override { return new FunctorHandler(*this); }
};

// Implementation over an object pointer and a member function; never owns the object.
template <class F, class ObjPtr, class MemFn>
class MemFunHandler
    : public Private::MemberCaller<typename F::Impl, ObjPtr, MemFn, typename F::ArgumentTypes>
{
public:
    MemFunHandler(const ObjPtr& object, MemFn memFn)
        : Private::MemberCaller<typename F::Impl, ObjPtr, MemFn, typename F::ArgumentTypes>(object,
                                                                                            memFn)
    {
    }

    MemFunHandler* clone() const override { return new MemFunHandler(*this); }
};

template <class R, class TList = NullType> class Functor
{
public:
    using Impl = FunctorImpl<R, TList>;
    using ArgumentTypes = typename Private::Arguments<TList>::Type;
    using FunctionPointer = typename Impl::FunctionPointer;
    using ResultType = R;

    Functor() = default;

    // From a plain function (or a function pointer).
    template <class Fn,
              class = std::enable_if_t<std::is_function<std::remove_pointer_t<Fn>>::value>>
    Functor(Fn fn) : _impl(new FunctorHandler<Functor, Fn>(fn))
    {
        if (!fn)
            _impl.reset();
    }

    // From an object pointer and a member function of it.
    template <class ObjPtr, class MemFn>
    Functor(const ObjPtr& object, MemFn memFn)
        : _impl(new MemFunHandler<Functor, ObjPtr, MemFn>(object, memFn))
    {
    }

    // Takes over an implementation.
    explicit Functor(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}

    Functor(const Functor& other) : _impl(other.cloneImpl()) {}
    Functor(Functor&&) noexcept = default;

    Functor& operator=(const Functor& other)
    {
        if (this != &other)
            _impl = other.cloneImpl();
        return *this;
    }
    Functor& operator=(Functor&&) noexcept = default;

    // Raises Poco::NullPointerException on an empty functor.
    template <class... Args> R operator()(Args&&... args) const
    {
        if (!_impl)
            throw Poco::NullPointerException("Call of an empty functor");
        return (*_impl)(std::forward<Args>(args)...);
    }

    bool isEmpty() const { return !_impl; }

    // The implementation, or null for an empty functor.
    const Impl* getImpl() const { return _impl.get(); }

    // A heap copy of the implementation, or null for an empty functor.
    std::unique_ptr<Impl> cloneImpl() const
    {
        return std::unique_ptr<Impl>(_impl ? _impl->clone() : nullptr);
    }

private:
    std::unique_ptr<Impl> _impl;
};

} // namespace System
} // namespace Util

// Acyclic visitor. A visitor derives from AbstractVisitor and from one
// Visitor<X> per class X it handles. A visitable class's accept() calls
// visitIfHandled(*this, visitor) and, when that is false, the accept() of the
// class it falls back to; the root of that chain ends in its CatchAll policy:
//   CatchAll::onUnknownVisitor(const Visitable&, AbstractVisitor&).
// Exported so that dispatch works with the visitor and the visited class in
// different libraries.
#pragma once

#include "Util/System/Export.h"

namespace Util
{
namespace System
{

class UTIL_SYSTEM_API AbstractVisitor
{
public:
    virtual ~AbstractVisitor() = default;
};

template <class T, class R = void, class P = void, int IsConst = 1> class Visitor;

// The form in use: visit a const T, return nothing.
template <class T> class UTIL_SYSTEM_API Visitor<T, void, void, 1>
{
public:
    using ReturnType = void;
    using VisitedType = T;

    virtual ~Visitor() = default;
    virtual void visit(const T& visited) = 0;
};

template <class R = void, class P = void, class CatchAll = void, int IsConst = 1>
class AbstractVisitable;

template <class CatchAll> class UTIL_SYSTEM_API AbstractVisitable<void, void, CatchAll, 1>
{
public:
    using ReturnType = void;

    virtual ~AbstractVisitable() = default;
    virtual void accept(AbstractVisitor& visitor) const = 0;

protected:
    // Visits when the visitor handles exactly T; false otherwise.
    template <class T> static bool visitIfHandled(const T& visited, AbstractVisitor& visitor)
    {
        if (auto* handler = dynamic_cast<Visitor<T, void, void, 1>*>(&visitor))
        {
            handler->visit(visited);
            return true;
        }
        return false;
    }

    // The end of an accept chain: the policy decides.
    static void catchAll(const AbstractVisitable& visited, AbstractVisitor& visitor)
    {
        CatchAll::onUnknownVisitor(visited, visitor);
    }
};

} // namespace System
} // namespace Util

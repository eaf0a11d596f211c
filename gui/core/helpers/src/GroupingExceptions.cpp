/*
 * Defines the exceptions that explain why elements cannot be grouped: one names an element from
 * another flow or group, the other names two linked elements that the group would separate. The
 * constructors build the whole message and pass it to Poco::IllegalStateException. Each class
 * overrides className, clone and rethrow so that its own type survives handling through a
 * Poco::Exception reference.
 */
#include "Bench/GroupingExceptions.h"

#include "Bench/ElementExceptionTexts.h"

#include <string>
#include <typeinfo>

namespace Bench
{

// The element is turned into text right here, so it must still be alive when the exception is
// created.
IllegalContainerException::IllegalContainerException(const ElementBase* element)
    : Poco::IllegalStateException(std::string("Cannot group the ") + element +
                                  " because it isn't from same flow/group")
{
}

IllegalContainerException::IllegalContainerException(const IllegalContainerException& other) =
    default;

IllegalContainerException::~IllegalContainerException() noexcept = default;

IllegalContainerException&
IllegalContainerException::operator=(const IllegalContainerException& other) = default;

const char* IllegalContainerException::className() const noexcept
{
    // The text of typeid names depends on the compiler, so it suits logs but not comparisons.
    return typeid(*this).name();
}

Poco::Exception* IllegalContainerException::clone() const
{
    // The caller owns the copy and must delete it.
    return new IllegalContainerException(*this);
}

void IllegalContainerException::rethrow() const
{
    // Throws a copy of this static type. A class derived from this one needs its own override, or
    // it would be sliced here.
    throw *this;
}

IllegalLinkStateException::IllegalLinkStateException(const ElementBase* panel,
                                                     const ElementBase* other)
    : Poco::IllegalStateException(std::string("Cannot group ") + panel +
                                  " because it's linked with " + other +
                                  " that will be outside of the group")
{
}

IllegalLinkStateException::IllegalLinkStateException(const IllegalLinkStateException& other) =
    default;

IllegalLinkStateException::~IllegalLinkStateException() noexcept = default;

IllegalLinkStateException&
IllegalLinkStateException::operator=(const IllegalLinkStateException& other) = default;

const char* IllegalLinkStateException::className() const noexcept
{
    return typeid(*this).name();
}

Poco::Exception* IllegalLinkStateException::clone() const
{
    return new IllegalLinkStateException(*this);
}

void IllegalLinkStateException::rethrow() const
{
    throw *this;
}

} // namespace Bench

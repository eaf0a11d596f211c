// The refusals of grouping that name the elements at fault. Both keep the
// name of Poco::IllegalStateException, so error boxes show them like any
// other illegal state.
#pragma once

#include "Bench/Export.h"

#include <Poco/Exception.h>

namespace Bench
{

class ElementBase;

// A block, group or panel that is not directly in the container being grouped.
class BENCH_CORE_API IllegalContainerException : public Poco::IllegalStateException
{
public:
    explicit IllegalContainerException(const ElementBase* element);
    IllegalContainerException(const IllegalContainerException& other);
    ~IllegalContainerException() noexcept override;
    IllegalContainerException& operator=(const IllegalContainerException& other);

    const char* className() const noexcept override;
    Poco::Exception* clone() const override;
    void rethrow() const override;
};

// A grouped panel linked with an element that stays outside the new group:
// panels never link through a group's border.
class BENCH_CORE_API IllegalLinkStateException : public Poco::IllegalStateException
{
public:
    IllegalLinkStateException(const ElementBase* panel, const ElementBase* other);
    IllegalLinkStateException(const IllegalLinkStateException& other);
    ~IllegalLinkStateException() noexcept override;
    IllegalLinkStateException& operator=(const IllegalLinkStateException& other);

    const char* className() const noexcept override;
    Poco::Exception* clone() const override;
    void rethrow() const override;
};

} // namespace Bench

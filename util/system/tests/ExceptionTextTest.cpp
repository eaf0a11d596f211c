#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{

TEST(ExceptionTextTest, EveryKindOfExceptionHasOneText)
{
    const struct
    {
        std::function<void()> raise;
        const char* text;
    } cases[] = {
        {[] { throw Poco::NotFoundException("x"); }, "Not found: x"},
        {[] { throw std::runtime_error("out of range"); }, "out of range"},
        {[] { throw 42; }, "unknown exception"},
    };
    for (const auto& c : cases)
    {
        std::exception_ptr failure;
        try
        {
            c.raise();
        }
        catch (...)
        {
            failure = std::current_exception();
        }
        EXPECT_EQ(Util::System::describeException(failure), c.text);
    }
    EXPECT_EQ(Util::System::describeException(nullptr), "unknown exception");
}

} // namespace

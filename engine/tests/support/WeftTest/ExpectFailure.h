// A check of a failure by the Poco exception's name and exact text, shared by
// the engine's and the plug-ins' tests.
#pragma once

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace WeftTest
{

// Runs call, which must raise a Poco exception named kind (its name(), such as
// "Not found") with exactly text as its message.
inline void expectFailure(const std::function<void()>& call, const char* kind,
                          const std::string& text)
{
    try
    {
        call();
        ADD_FAILURE() << "no exception, expected: " << text;
    }
    catch (const Poco::Exception& e)
    {
        EXPECT_STREQ(e.name(), kind);
        EXPECT_EQ(e.message(), text);
    }
}

} // namespace WeftTest

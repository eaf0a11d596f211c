#include "Util/System/ScopeExit.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

TEST(ScopeExitTest, RunsOnReturnAndOnExceptionUnlessDismissed)
{
    int runs = 0;
    {
        Util::System::ScopeExit count([&runs] { ++runs; });
    }
    EXPECT_EQ(runs, 1);

    EXPECT_THROW(
        {
            Util::System::ScopeExit count([&runs] { ++runs; });
            throw std::runtime_error("failed");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 2);

    {
        Util::System::ScopeExit count([&runs] { ++runs; });
        count.dismiss();
    }
    EXPECT_EQ(runs, 2);
}

} // namespace

// The host driver never allocates: its library references no allocator.
#include "HubTest/UndefinedSymbols.h"

#include <gtest/gtest.h>

TEST(DriverAllocationTest, NoAllocatorSymbols)
{
    const std::set<std::string> undefined =
        HubTest::undefinedSymbols(HUBLINE_NM, HUBLINE_DRIVER_LIBRARY);
    ASSERT_TRUE(undefined.count("driver_print_message")) << "nm listed nothing useful";
    for (const char* allocator : {"malloc", "calloc", "realloc", "free"})
        EXPECT_EQ(0u, undefined.count(allocator)) << allocator;
}

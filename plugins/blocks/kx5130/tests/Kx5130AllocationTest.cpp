// The KX5130's variant never allocates: its library references no allocator.
#include "HubTest/UndefinedSymbols.h"

#include <gtest/gtest.h>

TEST(Kx5130AllocationTest, NoAllocatorSymbols)
{
    const auto undefined = HubTest::undefinedSymbols(KX5130_NM, KX5130_DRIVER_LIBRARY);
    ASSERT_TRUE(undefined.count("kx51xx_init_variant")) << "nm listed nothing useful";
    for (const char* allocator : {"malloc", "calloc", "realloc", "free"})
        EXPECT_EQ(0u, undefined.count(allocator)) << allocator;
}

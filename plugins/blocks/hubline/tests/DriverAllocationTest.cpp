// The host driver never allocates: its library references no allocator.
#include <Poco/Pipe.h>
#include <Poco/PipeStream.h>
#include <Poco/Process.h>

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

TEST(DriverAllocationTest, NoAllocatorSymbols)
{
    Poco::Pipe output;
    Poco::ProcessHandle process = Poco::Process::launch(HUBLINE_NM, {"-u", HUBLINE_DRIVER_LIBRARY},
                                                        nullptr, &output, nullptr);
    Poco::PipeInputStream stream(output);
    std::set<std::string> undefined;
    std::string line;
    while (std::getline(stream, line))
    {
        std::istringstream fields(line);
        std::string type, name;
        fields >> type >> name;
        if (!name.empty())
            undefined.insert(name);
    }
    ASSERT_EQ(0, process.wait());
    ASSERT_TRUE(undefined.count("driver_print_message")) << "nm listed nothing useful";
    for (const char* allocator : {"malloc", "calloc", "realloc", "free"})
        EXPECT_EQ(0u, undefined.count(allocator)) << allocator;
}

// Status texts and the process-wide driver log.
#include "Hub/driver_status.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace
{

std::vector<std::pair<int, std::string>> sLogged;

void recordingHook(std::int32_t level, const char* format, va_list args)
{
    char text[256];
    std::vsnprintf(text, sizeof text, format, args);
    sLogged.emplace_back(level, text);
}

// The log is process-wide: every test leaves it off.
class DriverLogTest : public ::testing::Test
{
protected:
    void SetUp() override { sLogged.clear(); }
    void TearDown() override { driver_set_log(0, nullptr); }
};

TEST(DriverStatusTest, Texts)
{
    const std::pair<int, const char*> cases[] = {
        {0, "Success"},
        {-1, "Unspecified error"},
        {-2, "Not implemented"},
        {-3, "Transport error"},
        {-4, "Timeout, action did not complete in time"},
        {-5, "Wrong size error"},
        {-6, "Operating system failure"},
        {-7, "Input/Output error"},
        {-8, "Unknown error"},
        {-9, "Bad allocation"},
        {-10, "Hardware error"},
        {-11, "Invalid arguments"},
        {-12, "Unexpected error"},
        {-13, "Invalid file format"},
        {-14, "Invalid file path"},
        {-15, "Unknown image type"},
        {-16, "Watchdog error"},
        {-17, "Unknown error"},
        {5, "Unknown error"},
        {INT32_MIN, "Unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(c.second, driver_error_string(c.first)) << c.first;
    EXPECT_STREQ("3.0.2", driver_version_string());
}

TEST_F(DriverLogTest, LevelsAreClampedAndFilter)
{
    driver_set_log(9, recordingHook); // stored as 6
    driver_print_message(6, "six %d", 6);
    driver_print_message(7, "seven");
    driver_print_message(0, "never");
    driver_print_message(-1, "never");
    ASSERT_EQ(1u, sLogged.size());
    EXPECT_EQ(std::make_pair(6, std::string("six 6")), sLogged[0]);

    driver_set_log(3, recordingHook);
    driver_print_message(4, "detail");
    driver_print_message(1, "error %s", "text");
    ASSERT_EQ(2u, sLogged.size());
    EXPECT_EQ(std::make_pair(1, std::string("error text")), sLogged[1]);

    driver_set_log(-3, recordingHook); // stored as 0: off
    for (int level = -1; level <= 6; ++level)
        driver_print_message(level, "off");
    EXPECT_EQ(2u, sLogged.size());
}

TEST_F(DriverLogTest, NothingWithoutAHook)
{
    driver_set_log(5, recordingHook);
    driver_set_log(5, nullptr);
    driver_print_message(1, "dropped");
    EXPECT_TRUE(sLogged.empty());
}

} // namespace

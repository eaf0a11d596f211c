// What the client tests share: the driver log captured for a test's
// lifetime, and the text of a client's failure.
#pragma once

#include "Hub/driver_status.h"

#include <cstdarg>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace HubClientTest
{

// Installs a hook that keeps every driver log line (all levels) and turns
// the log off again at the end.
class DriverLogCapture
{
public:
    DriverLogCapture()
    {
        lines().clear();
        driver_set_log(DRIVER_LOG_MAX, &DriverLogCapture::hook);
    }
    ~DriverLogCapture() { driver_set_log(DRIVER_LOG_OFF, nullptr); }

    // (level, text) in order.
    static std::vector<std::pair<int, std::string>>& lines()
    {
        static std::vector<std::pair<int, std::string>> logged;
        return logged;
    }

private:
    static void hook(std::int32_t level, const char* format, va_list args)
    {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        lines().emplace_back(level, text);
    }
};

// The message of the exception of type E that call throws, "" when none.
template <class E = std::runtime_error> std::string failureOf(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const E& e)
    {
        return e.what();
    }
    return "";
}

} // namespace HubClientTest

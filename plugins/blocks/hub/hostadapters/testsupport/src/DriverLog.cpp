#include "HubFake/DriverLog.h"

#include "Hub/driver_status.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace HubFake
{
namespace
{

std::mutex linesMutex; // guards capturedLines: the driver may log from any thread
std::vector<std::string> capturedLines;

void keep(int32_t, const char* format, va_list args)
{
    char text[1024];
    std::vsnprintf(text, sizeof text, format, args);
    std::lock_guard<std::mutex> lock(linesMutex);
    capturedLines.emplace_back(text);
}

} // namespace

DriverLog::DriverLog(int level)
{
    clear();
    driver_set_log(level, &keep);
}

DriverLog::~DriverLog()
{
    driver_set_log(0, nullptr);
}

std::vector<std::string> DriverLog::lines() const
{
    std::lock_guard<std::mutex> lock(linesMutex);
    return capturedLines;
}

bool DriverLog::contains(const std::string& text) const
{
    for (const std::string& line : lines())
    {
        if (line.find(text) != std::string::npos)
            return true;
    }
    return false;
}

void DriverLog::clear()
{
    std::lock_guard<std::mutex> lock(linesMutex);
    capturedLines.clear();
}

std::string DriverLog::text() const
{
    std::string all;
    for (const std::string& line : lines())
        all += line + "\n";
    return all;
}

} // namespace HubFake

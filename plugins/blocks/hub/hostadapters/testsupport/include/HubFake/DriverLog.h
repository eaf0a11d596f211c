// The process-wide driver log captured for a test: while it lives every
// message up to the level is kept as its formatted text.
#pragma once

#include <string>
#include <vector>

namespace HubFake
{

class DriverLog
{
public:
    explicit DriverLog(int level = 5);
    // Turns the log off again.
    ~DriverLog();
    DriverLog(const DriverLog&) = delete;
    DriverLog& operator=(const DriverLog&) = delete;

    std::vector<std::string> lines() const;
    // Whether a line holds the text.
    bool contains(const std::string& text) const;
    void clear();
    // All lines, one a line, for a failure message.
    std::string text() const;
};

} // namespace HubFake

// Collects the Qt warnings written while it exists; they still reach the
// handler that was in place before.
#pragma once

#include <string>
#include <vector>

namespace Bench
{
namespace Testing
{

class WarningCapture
{
public:
    WarningCapture();
    ~WarningCapture();
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    std::vector<std::string> texts;
};

} // namespace Testing
} // namespace Bench

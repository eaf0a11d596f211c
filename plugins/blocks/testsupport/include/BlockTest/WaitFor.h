// Waits in a test for what a started flow does, polling every millisecond.
// The limit only catches hangs: it is generous, and no test relies on it.
#pragma once

#include <chrono>
#include <thread>

namespace BlockTest
{

inline constexpr std::chrono::seconds Watchdog(20);

// False when condition still fails at the watchdog's limit.
template <class Condition> bool waitFor(Condition condition)
{
    const auto end = std::chrono::steady_clock::now() + Watchdog;
    while (!condition())
    {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace BlockTest

/*
 * Polls the condition on the calling thread, about once a millisecond, for up to 10 seconds; it is
 * tested at least once.
 */
#include "Bench/Testing/Eventually.h"

#include <chrono>
#include <thread>

namespace Bench
{
namespace Testing
{

bool eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition())
    {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace Testing
} // namespace Bench

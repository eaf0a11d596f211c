// Replaces the global allocation functions so that a benchmark can count every
// heap allocation of the process, workers included. Include it in exactly one
// source file of a benchmark program.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

inline std::atomic<long long> allocations{0};

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop

// The control entries of every stand-in USB adapter library.
#include "FakeUsb/Control.h"
#include "VendorState.h"

#include <cstring>

namespace FakeUsbLibrary
{

// Built on first use, and only once even if threads race for it.
State& state()
{
    static State instance;
    return instance;
}

} // namespace FakeUsbLibrary

using FakeUsbLibrary::State;

// Clears field by field because the mutex, held meanwhile, must survive. ULONG_MAX means no limit.
FAKE_EXPORT void fake_vendor_reset()
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.devices.clear();
    s.results.clear();
    s.values.clear();
    s.incoming.clear();
    s.limit = ULONG_MAX;
    s.log.clear();
    s.queued.clear();
}

// Replaces the list. Handles are positions in it, so a new order changes which device a handle
// stands for.
FAKE_EXPORT void fake_vendor_set_devices(const unsigned long* ports, const unsigned long* ids,
                                         unsigned long count)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.devices.clear();
    for (unsigned long i = 0; i < count; ++i)
        s.devices.push_back({ports[i], ids[i]});
}

// Stays in force until reset; a second result for the same function replaces the first.
FAKE_EXPORT void fake_vendor_set_result(const char* function, long result)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.results[function] = result;
}

FAKE_EXPORT void fake_vendor_set_value(const char* name, long value)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.values[name] = value;
}

FAKE_EXPORT void fake_vendor_queue_in(const char* bytes, unsigned long count)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Appends behind bytes not yet taken; the explicit count lets zero bytes through.
    s.incoming.append(bytes, count);
}

FAKE_EXPORT void fake_vendor_limit(unsigned long count)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Zero is a real limit: later transfers then move nothing.
    s.limit = count;
}

FAKE_EXPORT unsigned long fake_vendor_call_log(char* buffer, unsigned long size)
{
    State& s = FakeUsbLibrary::state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // With size 0 the buffer may be null. No terminator is written, so the caller must go by the
    // returned length.
    if (size != 0)
        std::memcpy(buffer, s.log.data(), std::min<std::size_t>(size, s.log.size()));
    return s.log.size();
}

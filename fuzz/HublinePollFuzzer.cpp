// The Hubline host driver polling any bytes from its link: the first byte
// sets how many bytes each read returns, the second which command's answer
// the driver waits for; the rest is the line. The receive buffer is a heap
// block of exactly its capacity, so a read past it is reported.
#include "FuzzCheck.h"

#include "Hubline/DeviceHubline.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The exchanges that wait are linked but never run here: polling does not sleep.
extern "C" void os_sleep_ms(uint32_t) {}

namespace
{

struct Line
{
    const uint8_t* data;
    std::size_t size;
    std::size_t chunk;
};

int32_t readLine(uint8_t* buffer, uint32_t capacity, void* user)
{
    auto* line = static_cast<Line*>(user);
    std::size_t count = line->size < line->chunk ? line->size : line->chunk;
    if (count > capacity)
        count = capacity;
    std::memcpy(buffer, line->data, count);
    line->data += count;
    line->size -= count;
    return static_cast<int32_t>(count);
}

void writeLine(const uint8_t*, uint32_t, void*) {}

void onEvent(const SensorEvent* event, void*)
{
    FUZZ_CHECK(event->sensorType >= 1 && event->sensorType <= 66);
    FUZZ_CHECK(event->status <= 3);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const std::size_t capacity = 256;
    std::unique_ptr<uint8_t[]> rx(new uint8_t[capacity]);
    uint8_t tx[128];
    Line line{data + 2, size - 2, static_cast<std::size_t>(data[0]) + 1};
    DeviceHubline_link link{&readLine, rx.get(), capacity, &writeLine, tx, sizeof(tx)};
    device_event_cb sink{&onEvent, nullptr};
    auto driver = std::make_unique<DeviceHubline>();
    DeviceHubline_init(driver.get(), &sink, &link, &line);
    driver->pendingId = data[1];
    while (line.size > 0)
        FUZZ_CHECK(DeviceHubline_poll(driver.get()) == 0);
    return 0;
}

// The KX5130 driver draining any bytes from FIFO 1 through its mirror: the
// first byte sets the adapter's read limit, the second the mirror's size,
// the third how many packets the count claims beyond those there; the rest
// is the FIFO. The transfer buffer is a heap block of exactly its size, so a
// read or write past a mirror is reported.
#include "FuzzCheck.h"

#include "Hub/kx5130.h"
#include "Hub/kx51xx_protocol.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

// The driver's sleep lives in the serial routines, which the fuzz build
// leaves out. Draining never sleeps.
extern "C" void os_sleep_ms(uint32_t) {}

namespace
{

// The chip on I2C: the FIFO codes of a real one (14-byte packets, 256 of
// them, a watermark of 4), FIFO 1's count and data from the input.
struct Fifo
{
    const uint8_t* data;
    std::size_t size;
    unsigned extra;
};

int readRegister(void* context, uint8_t reg, uint8_t* out, uint32_t length)
{
    auto* fifo = static_cast<Fifo*>(context);
    std::memset(out, 0, length);
    if (reg >= 228 && reg <= 231)
        out[0] = 13;
    else if (reg >= 212 && reg <= 215)
        out[0] = 0x7F;
    else if (reg >= 220 && reg <= 223)
        out[0] = 3;
    else if (reg == 25)
        out[0] = fifo->size > 0 ? 0x02 : 0;
    else if (reg == 118 && length == 2)
    {
        const std::size_t count = fifo->size / 14 + fifo->extra;
        out[0] = static_cast<uint8_t>(count >> 8);
        out[1] = static_cast<uint8_t>(count);
    }
    else if (reg == 120)
    {
        const std::size_t n = length < fifo->size ? length : fifo->size;
        std::memcpy(out, fifo->data, n);
        fifo->data += n;
        fifo->size -= n;
    }
    return 0;
}

int writeRegister(void*, uint8_t, const uint8_t*, uint32_t)
{
    return 0;
}

void onEvent(const SensorEvent* event, void*)
{
    FUZZ_CHECK(event->sensorType == 0xFFFFFFFFu || (event->sensorType & 0x7FFFFFFFu) <= 63);
    FUZZ_CHECK(event->status <= 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size < 3)
        return 0;
    Fifo fifo{data + 3, size - 3, data[2] & 3u};
    host_serif serif{};
    serif.context = &fifo;
    serif.read = &readRegister;
    serif.write = &writeRegister;
    serif.maxReadSize = 14 + data[0];
    serif.maxWriteSize = 48;
    serif.busType = 1;
    const uint32_t bufferSize = 8u * data[1];
    std::unique_ptr<uint8_t[]> buffer(new uint8_t[bufferSize > 0 ? bufferSize : 1]);
    device_event_cb sink{&onEvent, nullptr};
    auto device = std::make_unique<kx51xx_device>();
    kx51xx_init_kx5130(device.get(), &serif, &sink, buffer.get(), bufferSize, 0);
    FUZZ_CHECK(kx51xx_read_fifo_config(&device->chip) == 0);
    for (int polls = 0; fifo.size > 0 && polls < 1000; ++polls)
    {
        const std::size_t before = fifo.size;
        const int32_t status = kx51xx_poll(device.get());
        FUZZ_CHECK(status == 0 || status == -5);
        const kx51xx_fifo& mirror = device->chip.fifos[1];
        FUZZ_CHECK(mirror.fill <= mirror.mirrorSize);
        if (fifo.size == before)
            break; // fewer bytes than a packet, or a mirror that cannot take one
    }
    return 0;
}

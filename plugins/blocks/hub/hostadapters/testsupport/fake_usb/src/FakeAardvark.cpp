// A stand-in for the Aardvark I2C adapter's library, written from the calls
// the adapter makes: devices found by port number, handles 1, 2... by the
// device's place in the list, every setting answered as asked unless the
// test scripted another result.
#include "VendorState.h"

using FakeUsbLibrary::Bytes;
using FakeUsbLibrary::Call;
using FakeUsbLibrary::number;

namespace
{

// What open answers when no listed device has the port. It is negative, so it cannot be mistaken
// for a handle, which starts at 1.
constexpr long kUnableToOpen = -7;

} // namespace

FAKE_EXPORT unsigned c_aa_api_version()
{
    Call call("c_aa_api_version");
    return static_cast<unsigned>(call.value("version", 0x050A));
}

// Writes at most room ports but answers the full number of devices, so a caller can learn the size
// it needs. With three devices and room 2, two ports are written and 3 is returned; with room 0,
// ports is not touched.
FAKE_EXPORT int c_aa_find_devices(int room, std::uint16_t* ports)
{
    Call call("c_aa_find_devices", room);
    const auto& devices = call.state().devices;
    for (std::size_t i = 0; i < devices.size() && static_cast<int>(i) < room; ++i)
        ports[i] = static_cast<std::uint16_t>(devices[i].port);
    return static_cast<int>(call.result(static_cast<long>(devices.size())));
}

FAKE_EXPORT int c_aa_open(std::uint16_t port)
{
    Call call("c_aa_open", port);
    long handle = kUnableToOpen;
    const auto& devices = call.state().devices;
    // The whole port number is compared, flag bit included: a device listed as 0x8001 is not found
    // by open(1), which then answers -7. The loop runs to the end, so if two devices share a port
    // the later one gives the handle.
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        if (devices[i].port == port)
            handle = static_cast<long>(i + 1);
    }
    return static_cast<int>(call.result(handle));
}

FAKE_EXPORT int c_aa_close(int handle)
{
    // The temporary Call holds the state's lock until the end of the full expression, so the line
    // is logged and the script looked up in one step.
    return static_cast<int>(Call("c_aa_close", handle).result(1));
}

FAKE_EXPORT int c_aa_configure(int handle, int mode)
{
    return static_cast<int>(Call("c_aa_configure", handle, mode).result(mode));
}

FAKE_EXPORT int c_aa_i2c_bitrate(int handle, int kHz)
{
    return static_cast<int>(Call("c_aa_i2c_bitrate", handle, kHz).result(kHz));
}

FAKE_EXPORT int c_aa_i2c_pullup(int handle, std::uint8_t mask)
{
    // The mask goes through number() because a std::uint8_t streams as a character: 3 must appear
    // in the log as "3", not as a control byte.
    return static_cast<int>(Call("c_aa_i2c_pullup", handle, number(mask)).result(mask));
}

FAKE_EXPORT int c_aa_target_power(int handle, std::uint8_t mask)
{
    return static_cast<int>(Call("c_aa_target_power", handle, number(mask)).result(mask));
}

FAKE_EXPORT int c_aa_gpio_direction(int handle, std::uint8_t mask)
{
    return static_cast<int>(Call("c_aa_gpio_direction", handle, number(mask)).result(0));
}

FAKE_EXPORT int c_aa_gpio_set(int handle, std::uint8_t value)
{
    return static_cast<int>(Call("c_aa_gpio_set", handle, number(value)).result(0));
}

FAKE_EXPORT int c_aa_sleep_ms(std::uint32_t milliseconds)
{
    // Does not wait; the duration is only logged and returned, so a test can check it without
    // losing the time.
    return static_cast<int>(Call("c_aa_sleep_ms", milliseconds).result(milliseconds));
}

FAKE_EXPORT int c_aa_i2c_write_read(int handle, std::uint16_t address, std::uint16_t flags,
                                    std::uint16_t outCount, const std::uint8_t* out,
                                    std::uint16_t* written, std::uint16_t inCount, std::uint8_t* in,
                                    std::uint16_t* read)
{
    // The call is logged with all outgoing bytes before the limit applies. The limit then caps
    // each direction on its own: with limit 3, two bytes out and eight wanted, written is 2 and
    // read is 3. A scripted result changes only the return value; both counts are still set and
    // queued bytes still consumed.
    Call call("c_aa_i2c_write_read", handle, address, flags, Bytes{out, outCount}, inCount);
    *written = static_cast<std::uint16_t>(call.sent(outCount));
    *read = static_cast<std::uint16_t>(call.take(in, inCount));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int c_aa_i2c_write_ext(int handle, std::uint16_t address, std::uint16_t flags,
                                   std::uint16_t count, const std::uint8_t* data,
                                   std::uint16_t* written)
{
    Call call("c_aa_i2c_write_ext", handle, address, flags, Bytes{data, count});
    *written = static_cast<std::uint16_t>(call.sent(count));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int c_aa_i2c_read_ext(int handle, std::uint16_t address, std::uint16_t flags,
                                  std::uint16_t count, std::uint8_t* data, std::uint16_t* read)
{
    // Short input is padded, not shortened: count 4 with two bytes queued gives those two, then
    // two zeros, and read is 4. Only the transfer limit lowers the count.
    Call call("c_aa_i2c_read_ext", handle, address, flags, count);
    *read = static_cast<std::uint16_t>(call.take(data, count));
    return static_cast<int>(call.result(0));
}

// Something to read as a slave once the test queued bytes.
FAKE_EXPORT int c_aa_async_poll(int handle, int timeout)
{
    // Answers at once whatever the timeout, and leaves the queued bytes in place for the slave
    // read that follows.
    Call call("c_aa_async_poll", handle, timeout);
    return static_cast<int>(call.result(call.state().incoming.empty() ? 0 : 1));
}

FAKE_EXPORT int c_aa_i2c_slave_set_response(int handle, std::uint8_t count,
                                            const std::uint8_t* bytes)
{
    // The response is only logged; nothing keeps it for a later transfer.
    Call call("c_aa_i2c_slave_set_response", handle, Bytes{bytes, count});
    return static_cast<int>(call.result(count));
}

FAKE_EXPORT int c_aa_i2c_slave_enable(int handle, std::uint8_t address, std::uint16_t maxTx,
                                      std::uint16_t maxRx)
{
    Call call("c_aa_i2c_slave_enable", handle, number(address), maxTx, maxRx);
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int c_aa_i2c_slave_read(int handle, std::uint8_t* address, std::uint16_t count,
                                    std::uint8_t* data)
{
    Call call("c_aa_i2c_slave_read", handle, count);
    *address = 0x10;
    // Taken before take() erases what it hands out. Capping the request at the pending bytes keeps
    // take() from padding with zeros, so a slave read reports only what was queued: count 8 with
    // three bytes pending returns 3, and with none pending 0.
    const std::size_t pending = call.state().incoming.size();
    return static_cast<int>(
        call.result(static_cast<long>(call.take(data, std::min<std::size_t>(count, pending)))));
}

FAKE_EXPORT const char* c_aa_status_string(int)
{
    // Neither logged nor scriptable, and the same text for any code.
    return "fake status";
}

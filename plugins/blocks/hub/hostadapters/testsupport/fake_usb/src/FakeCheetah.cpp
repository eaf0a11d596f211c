// A stand-in for the Cheetah SPI adapter's library, written from the calls
// the adapter makes: devices found by port number and unique id, handles 1,
// 2... by the device's place in the list; a batch shift logs the bytes
// queued since the last clear and shifts in what the test queued.
#include "VendorState.h"

using FakeUsbLibrary::Bytes;
using FakeUsbLibrary::Call;
using FakeUsbLibrary::number;

namespace
{

// Also the starting value of the search in open, whose loop runs only while the handle is
// negative.
constexpr long kUnableToOpen = -7;

} // namespace

FAKE_EXPORT unsigned c_ch_api_version()
{
    Call call("c_ch_api_version");
    return static_cast<unsigned>(call.value("version", 0x0306));
}

FAKE_EXPORT int c_ch_find_devices_ext(int portRoom, std::uint16_t* ports, int idRoom,
                                      std::uint32_t* uniqueIds)
{
    Call call("c_ch_find_devices_ext", portRoom, idRoom);
    const auto& devices = call.state().devices;
    // Ports and ids have separate room, so each array is filled up to its own bound. The return
    // value is the number of devices even when both are smaller.
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        if (static_cast<int>(i) < portRoom)
            ports[i] = static_cast<std::uint16_t>(devices[i].port);
        if (static_cast<int>(i) < idRoom)
            uniqueIds[i] = static_cast<std::uint32_t>(devices[i].uniqueId);
    }
    return static_cast<int>(call.result(static_cast<long>(devices.size())));
}

FAKE_EXPORT int c_ch_open(std::uint16_t port)
{
    Call call("c_ch_open", port);
    long handle = kUnableToOpen;
    const auto& devices = call.state().devices;
    // Stops at the first match, so of two devices with the same port the earlier one gives the
    // handle. The second device in the list opens as handle 2.
    for (std::size_t i = 0; i < devices.size() && handle < 0; ++i)
    {
        if (devices[i].port == port)
            handle = static_cast<long>(i + 1);
    }
    return static_cast<int>(call.result(handle));
}

FAKE_EXPORT int c_ch_close(int handle)
{
    return static_cast<int>(Call("c_ch_close", handle).result(1));
}

FAKE_EXPORT int c_ch_spi_configure(int handle, int polarity, int phase, int bitOrder,
                                   int ssPolarity)
{
    Call call("c_ch_spi_configure", handle, polarity, phase, bitOrder, ssPolarity);
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int c_ch_spi_bitrate(int handle, int kHz)
{
    return static_cast<int>(Call("c_ch_spi_bitrate", handle, kHz).result(kHz));
}

FAKE_EXPORT int c_ch_target_power(int handle, std::uint8_t on)
{
    return static_cast<int>(Call("c_ch_target_power", handle, number(on)).result(on));
}

FAKE_EXPORT int c_ch_sleep_ms(std::uint32_t milliseconds)
{
    return static_cast<int>(Call("c_ch_sleep_ms", milliseconds).result(milliseconds));
}

FAKE_EXPORT int c_ch_spi_queue_clear(int handle)
{
    Call call("c_ch_spi_queue_clear", handle);
    // Batch shifts do not empty the queue; without this call the next shift would log the earlier
    // bytes again in front of the new ones.
    call.state().queued.clear();
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int c_ch_spi_queue_oe(int handle, std::uint8_t on)
{
    return static_cast<int>(Call("c_ch_spi_queue_oe", handle, number(on)).result(0));
}

FAKE_EXPORT int c_ch_spi_queue_ss(int handle, std::uint8_t active)
{
    // Slave select leaves no mark among the queued bytes; its place relative to them shows only in
    // the order of the log lines.
    return static_cast<int>(Call("c_ch_spi_queue_ss", handle, number(active)).result(0));
}

FAKE_EXPORT int c_ch_spi_queue_byte(int handle, int count, std::uint8_t value)
{
    Call call("c_ch_spi_queue_byte", handle, count, number(value));
    // Queues the value count times: count 3 with 0xff adds ff ff ff.
    call.state().queued.append(static_cast<std::size_t>(count), static_cast<char>(value));
    return static_cast<int>(call.result(count));
}

FAKE_EXPORT int c_ch_spi_queue_array(int handle, int count, const std::uint8_t* data)
{
    // Only the count is logged here. The bytes themselves appear in the log line of the batch
    // shift.
    Call call("c_ch_spi_queue_array", handle, count);
    call.state().queued.append(reinterpret_cast<const char*>(data),
                               static_cast<std::size_t>(count));
    return static_cast<int>(call.result(count));
}

FAKE_EXPORT int c_ch_spi_batch_shift(int handle, int count, std::uint8_t* data)
{
    // The queue is copied under a lock of its own, which the lambda releases on return. Call locks
    // the same non-recursive mutex in its constructor and needs the bytes as an argument, so
    // holding the lock any longer would deadlock.
    const std::string queued = []
    {
        std::lock_guard<std::mutex> lock(FakeUsbLibrary::state().mutex);
        return FakeUsbLibrary::state().queued;
    }();
    Call call("c_ch_spi_batch_shift", handle, count, Bytes{queued.data(), queued.size()});
    // The count asked for, not the queue's length, decides how many bytes come in. With three
    // bytes queued, count 3 and limit 2, the log shows all three, data receives two and 2 is
    // returned.
    return static_cast<int>(
        call.result(static_cast<long>(call.take(data, static_cast<std::size_t>(count)))));
}

FAKE_EXPORT const char* c_ch_status_string(int)
{
    return "fake status";
}

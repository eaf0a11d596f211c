// A stand-in for the FT4222's own library, written from the calls the
// adapter makes on interfaces the FTDI library opened (their handles are
// not logged: they are addresses). The system clock reads back as set and
// the maximum transfer size is 1024 unless the test set values.
#include "VendorState.h"

using FakeUsbLibrary::Bytes;
using FakeUsbLibrary::Call;
using FakeUsbLibrary::number;

FAKE_EXPORT int FT4222_SetClock(void*, int clock)
{
    Call call("FT4222_SetClock", clock);
    call.state().values.emplace("clock", clock);
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_GetClock(void*, int* clock)
{
    Call call("FT4222_GetClock");
    *clock = static_cast<int>(call.value("clock", 0));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_SPIMaster_Init(void*, int lines, int divider, int polarity, int phase,
                                      std::uint8_t slaveSelects)
{
    Call call("FT4222_SPIMaster_Init", lines, divider, polarity, phase, number(slaveSelects));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_GetMaxTransferSize(void*, std::uint16_t* size)
{
    Call call("FT4222_GetMaxTransferSize");
    *size = static_cast<std::uint16_t>(call.value("max_transfer_size", 1024));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_UnInitialize(void*)
{
    return static_cast<int>(Call("FT4222_UnInitialize").result(0));
}

FAKE_EXPORT int FT4222_SPIMaster_SingleReadWrite(void*, std::uint8_t* in, const std::uint8_t* out,
                                                 std::uint16_t count, std::uint16_t* transferred,
                                                 int end)
{
    Call call("FT4222_SPIMaster_SingleReadWrite", Bytes{out, count}, end);
    *transferred = static_cast<std::uint16_t>(call.take(in, count));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_SPIMaster_SingleWrite(void*, const std::uint8_t* out, std::uint16_t count,
                                             std::uint16_t* transferred, int end)
{
    Call call("FT4222_SPIMaster_SingleWrite", Bytes{out, count}, end);
    *transferred = static_cast<std::uint16_t>(call.sent(count));
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_GPIO_Init(void*, const int* directions)
{
    Call call("FT4222_GPIO_Init", directions[0], directions[1], directions[2], directions[3]);
    return static_cast<int>(call.result(0));
}

FAKE_EXPORT int FT4222_GPIO_Write(void*, int port, int value)
{
    return static_cast<int>(Call("FT4222_GPIO_Write", port, value).result(0));
}

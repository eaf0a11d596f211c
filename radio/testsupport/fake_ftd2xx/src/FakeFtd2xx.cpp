// A stand-in for the FTDI device library: the entry points the drivers bind,
// with the argument types they pass, playing devices the control entries set
// up. A read takes what is queued and returns at once, as the library does
// when its time-out expires. Thread-safe: one lock guards the whole state.
#include "FakeFtd2xx/Control.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

// C linkage keeps the names unmangled, so a program that loads the library at run time can look
// them up as plain strings. Default visibility keeps them exported even in a build that hides its
// symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace
{

// The statuses and the open flag have the values of the D2XX interface, so callers comparing with
// the library's own constants take the same branches. kOk also stands for "nothing forced" in
// enter() and fake_ftd2xx_fail().
constexpr unsigned long kOk = 0;
constexpr unsigned long kInvalidHandle = 1;
constexpr unsigned long kDeviceNotFound = 2;
constexpr unsigned long kDeviceNotOpened = 3;
constexpr unsigned long kInvalidParameter = 6;
constexpr unsigned long kOpenByLocation = 4;

// The library's device list node, 100 bytes: flags, type, id and location id
// (32 bits each), the serial number (16 characters), the description (64)
// and a 32-bit handle, in this order.
constexpr std::size_t kNodeSize = 100;
constexpr std::size_t kFlagsAt = 0;
constexpr std::size_t kTypeAt = 4;
constexpr std::size_t kIdAt = 8;
constexpr std::size_t kLocationIdAt = 12;
constexpr std::size_t kSerialNumberAt = 16;
constexpr std::size_t kSerialNumberSize = 16;
// The fields adjoin: 16 + 16 = 32 here, and 32 + 64 = 96 leaves the last four of the 100 bytes for
// the handle, which stays zero in the list.
constexpr std::size_t kDescriptionAt = 32;
constexpr std::size_t kDescriptionSize = 64;

void putField(unsigned char* node, std::size_t at, unsigned long value)
{
    // unsigned long has 64 bits on LP64 platforms; copying it whole would run into the next field.
    // memcpy also spares the node any alignment requirement.
    const std::uint32_t field = static_cast<std::uint32_t>(value);
    std::memcpy(node + at, &field, sizeof field);
}

// Cut to leave room for the zero byte.
void putText(unsigned char* node, std::size_t at, std::size_t size, const std::string& text)
{
    // The zero byte itself is not written here: the caller must have cleared the node. A serial
    // number of 20 characters in its field of 16 keeps the first 15.
    std::memcpy(node + at, text.data(), std::min(text.size(), size - 1));
}

// One configured device. Its address is the handle that the open calls give out, so it must not
// move while callers hold that handle.
struct Device
{
    // The two text pointers in here remain the caller's and may dangle after configuration; read
    // the string copies below instead.
    FakeFtd2xxDevice info{};
    std::string serialNumber;
    std::string description;
    // Bytes that FT_Read has yet to hand out, oldest first. The field below gathers what FT_Write
    // accepted and is not emptied by looking at it.
    std::string incoming;
    std::string written;
    // The most bytes one FT_Write accepts, not a total: with a limit of 3, two writes of 5 bytes
    // take 3 each.
    unsigned long writeLimit = std::numeric_limits<unsigned long>::max();
    FakeFtd2xxPeer peer = nullptr;
    void* peerContext = nullptr;
};

struct State
{
    std::mutex mutex;
    // Held by pointer so that growth of the vector leaves each Device at its address. The order is
    // that of the configuration and gives the device numbers.
    std::vector<std::unique_ptr<Device>> devices;
    // Statuses to return instead of doing the work, keyed by the exact name an entry point passes
    // to enter().
    std::map<std::string, unsigned long> forced;
    std::string log;
};

State& state()
{
    // Built on the first call, whichever entry point makes it; the language makes that safe
    // against two threads arriving together.
    static State instance;
    return instance;
}

// Logs the call and gives the forced status of the entry point, if any.
template <class... Args> unsigned long enter(State& s, const char* name, const Args&... args)
{
    // Gives one line per call, the name and then the arguments separated by blanks: FT_Open with
    // device number 0 logs "FT_Open 0". The caller must hold the lock, since the log and the
    // forced statuses are shared.
    std::ostringstream line;
    line << name;
    ((line << ' ' << args), ...);
    s.log += line.str() + '\n';
    // The line is logged before this lookup, so a call that is made to fail still shows up in the
    // log.
    const auto forced = s.forced.find(name);
    return forced == s.forced.end() ? kOk : forced->second;
}

// Finds the device by comparing addresses and never dereferences the handle, so a null pointer or
// one that belongs to no device simply gives null.
Device* deviceOf(State& s, void* handle)
{
    for (const auto& device : s.devices)
        if (device.get() == handle)
            return device.get();
    return nullptr;
}

// The first match wins when several devices share a serial number. A null name matches none.
Device* deviceNamed(State& s, const char* serialNumber)
{
    for (const auto& device : s.devices)
        if (serialNumber && device->serialNumber == serialNumber)
            return device.get();
    return nullptr;
}

// Numbers are logged as numbers, not as characters.
unsigned number(unsigned char value)
{
    // A stream prints an unsigned char of 65 as the letter A; widened to unsigned it prints 65.
    return value;
}

} // namespace

FAKE_EXPORT unsigned long FT_Open(int deviceNumber, void** handle)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_Open", deviceNumber);
    if (status != kOk)
        return status;
    // Numbers count from 0 in configuration order: with two devices, 0 and 1 open and 2 is not
    // found. On failure the caller's handle is left untouched.
    if (deviceNumber < 0 || static_cast<std::size_t>(deviceNumber) >= s.devices.size())
        return kDeviceNotFound;
    *handle = s.devices[static_cast<std::size_t>(deviceNumber)].get();
    return kOk;
}

FAKE_EXPORT unsigned long FT_OpenEx(void* argument, unsigned long flags, void** handle)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // The flags are compared as a whole, not tested bit by bit; any value other than 4 makes the
    // argument a serial number. The two cases log separately because the argument is a number in
    // one and text in the other.
    if (flags == kOpenByLocation)
    {
        // The location id itself stands in the pointer argument.
        const auto locationId =
            static_cast<unsigned long>(reinterpret_cast<std::uintptr_t>(argument));
        const unsigned long status = enter(s, "FT_OpenEx", locationId, flags);
        if (status != kOk)
            return status;
        for (const auto& device : s.devices)
        {
            if (device->info.locationId == locationId)
            {
                *handle = device.get();
                return kOk;
            }
        }
        return kDeviceNotFound;
    }
    const char* serialNumber = static_cast<const char*>(argument);
    const unsigned long status = enter(s, "FT_OpenEx", serialNumber, flags);
    if (status != kOk)
        return status;
    Device* device = deviceNamed(s, serialNumber);
    // An empty name would match a device configured without a serial number; the second test keeps
    // such a device from being opened this way. It can still be opened by number or location.
    if (!device || device->serialNumber.empty())
        return kDeviceNotFound;
    *handle = device;
    return kOk;
}

// The entry points without arguments besides the handle.
#define FAKE_HANDLE_CALL(NAME)                                                                     \
    FAKE_EXPORT unsigned long NAME(void* handle)                                                   \
    {                                                                                              \
        State& s = state();                                                                        \
        std::lock_guard<std::mutex> lock(s.mutex);                                                 \
        const unsigned long status = enter(s, #NAME);                                              \
        if (status != kOk)                                                                         \
            return status;                                                                         \
        return deviceOf(s, handle) ? kOk : kInvalidHandle;                                         \
    }

// Closing checks the handle and changes nothing: the device keeps its queue and its address, and
// opening it again gives the same handle. No entry point tracks whether a device is open.
FAKE_HANDLE_CALL(FT_Close)

FAKE_EXPORT unsigned long FT_Read(void* handle, void* buffer, unsigned long count,
                                  unsigned long* got)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    *got = 0;
    // The count is zeroed before this, so a forced failure or a bad handle also reports no bytes.
    const unsigned long status = enter(s, "FT_Read", count);
    if (status != kOk)
        return status;
    Device* device = deviceOf(s, handle);
    if (!device)
        return kInvalidHandle;
    // Asked for 10 bytes with 4 queued, the call hands out 4 and still returns kOk; with nothing
    // queued it reports 0. Callers must go by the count, not the status.
    const std::size_t taken = std::min<std::size_t>(count, device->incoming.size());
    std::memcpy(buffer, device->incoming.data(), taken);
    // What was not taken stays at the front for the next read.
    device->incoming.erase(0, taken);
    *got = taken;
    return kOk;
}

FAKE_EXPORT unsigned long FT_Write(void* handle, void* buffer, unsigned long count,
                                   unsigned long* written)
{
    State& s = state();
    FakeFtd2xxPeer peer = nullptr;
    void* peerContext = nullptr;
    {
        // The lock covers only this block. The peer is called after it is released, because a peer
        // that answers through fake_ftd2xx_queue_read() takes the same non-recursive mutex and
        // would deadlock.
        std::lock_guard<std::mutex> lock(s.mutex);
        *written = 0;
        const unsigned long status = enter(s, "FT_Write", count);
        if (status != kOk)
            return status;
        Device* device = deviceOf(s, handle);
        if (!device)
            return kInvalidHandle;
        *written = std::min(count, device->writeLimit);
        // Only the accepted part is recorded, and a short write still returns kOk with the smaller
        // count.
        device->written.append(static_cast<const char*>(buffer), *written);
        peer = device->peer;
        peerContext = device->peerContext;
    }
    // Runs on the writing thread before FT_Write returns, so a reply the peer queues is ready for
    // the next read. A write that accepted nothing does not reach the peer.
    if (peer && *written > 0)
        peer(peerContext, static_cast<const char*>(buffer), *written);
    return kOk;
}

// The setting entry points only check the handle: the log is what tests read.
#define FAKE_SETTING(NAME, PARAMETERS, ...)                                                        \
    FAKE_EXPORT unsigned long NAME PARAMETERS                                                      \
    {                                                                                              \
        State& s = state();                                                                        \
        std::lock_guard<std::mutex> lock(s.mutex);                                                 \
        const unsigned long status = enter(s, #NAME, __VA_ARGS__);                                 \
        if (status != kOk)                                                                         \
            return status;                                                                         \
        return deviceOf(s, handle) ? kOk : kInvalidHandle;                                         \
    }

// The parenthesised parameter list is one macro argument and must name its first parameter handle,
// which the body uses; the rest are the values to log. The handle is left out of the log.
FAKE_SETTING(FT_SetBaudRate, (void* handle, unsigned long rate), rate)
FAKE_SETTING(FT_SetDataCharacteristics,
             (void* handle, unsigned char wordLength, unsigned char stopBits, unsigned char parity),
             number(wordLength), number(stopBits), number(parity))
FAKE_SETTING(FT_SetFlowControl,
             (void* handle, unsigned short flowControl, unsigned char xon, unsigned char xoff),
             flowControl, number(xon), number(xoff))
FAKE_SETTING(FT_Purge, (void* handle, unsigned long mask), mask)
FAKE_SETTING(FT_SetTimeouts, (void* handle, unsigned long readTimeout, unsigned long writeTimeout),
             readTimeout, writeTimeout)
FAKE_SETTING(FT_SetLatencyTimer, (void* handle, unsigned char latency), number(latency))
FAKE_SETTING(FT_SetUSBParameters, (void* handle, unsigned long inSize, unsigned long outSize),
             inSize, outSize)

FAKE_HANDLE_CALL(FT_ResetDevice)
FAKE_HANDLE_CALL(FT_SetRts)

FAKE_EXPORT unsigned long FT_GetQueueStatus(void* handle, unsigned long* count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    *count = 0;
    const unsigned long status = enter(s, "FT_GetQueueStatus");
    if (status != kOk)
        return status;
    // Reports the queued bytes without taking them, so a following FT_Read of that count gets them
    // all.
    Device* device = deviceOf(s, handle);
    if (!device)
        return kInvalidHandle;
    *count = device->incoming.size();
    return kOk;
}

FAKE_EXPORT unsigned long FT_GetDeviceInfo(void* handle, unsigned long* type, unsigned long* id,
                                           char* serialNumber, char* description, void*)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_GetDeviceInfo");
    if (status != kOk)
        return status;
    Device* device = deviceOf(s, handle);
    if (!device)
        return kInvalidHandle;
    *type = device->info.type;
    *id = device->info.id;
    // strncpy returns its destination, so the index writes the closing zero into the caller's
    // buffer. The buffers must hold 16 and 64 characters, and longer texts are cut to 15 and 63.
    std::strncpy(serialNumber, device->serialNumber.c_str(), 15)[15] = '\0';
    std::strncpy(description, device->description.c_str(), 63)[63] = '\0';
    return kOk;
}

FAKE_EXPORT unsigned long FT_CreateDeviceInfoList(unsigned long* count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_CreateDeviceInfoList");
    *count = status == kOk ? s.devices.size() : 0;
    return status;
}

FAKE_EXPORT unsigned long FT_GetDeviceInfoList(void* nodes, unsigned long* count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_GetDeviceInfoList", *count);
    if (status != kOk)
        return status;
    // On entry the count is the room in the caller's array, in nodes; on success it becomes the
    // number filled in. Room for 1 with two devices gives kInvalidParameter, and no node is
    // written.
    if (*count < s.devices.size())
        return kInvalidParameter;
    unsigned char* node = static_cast<unsigned char*>(nodes);
    for (const auto& device : s.devices)
    {
        // Clearing first supplies the zero bytes that end the texts and the zero handle.
        std::memset(node, 0, kNodeSize);
        putField(node, kFlagsAt, device->info.flags);
        putField(node, kTypeAt, device->info.type);
        putField(node, kIdAt, device->info.id);
        putField(node, kLocationIdAt, device->info.locationId);
        putText(node, kSerialNumberAt, kSerialNumberSize, device->serialNumber);
        putText(node, kDescriptionAt, kDescriptionSize, device->description);
        node += kNodeSize;
    }
    *count = s.devices.size();
    return kOk;
}

FAKE_EXPORT unsigned long FT_GetDeviceInfoDetail(unsigned long index, unsigned long* flags,
                                                 unsigned long* type, unsigned long* id,
                                                 unsigned long* locationId, char* serialNumber,
                                                 char* description, void** handle)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_GetDeviceInfoDetail", index);
    if (status != kOk)
        return status;
    // The index is unsigned, so the upper bound is the only check needed.
    if (index >= s.devices.size())
        return kDeviceNotFound;
    const Device& device = *s.devices[index];
    *flags = device.info.flags;
    *type = device.info.type;
    *id = device.info.id;
    *locationId = device.info.locationId;
    std::strncpy(serialNumber, device.serialNumber.c_str(), 15)[15] = '\0';
    std::strncpy(description, device.description.c_str(), 63)[63] = '\0';
    *handle = nullptr;
    return kOk;
}

#ifndef FAKE_FTD2XX_WITHOUT_DRIVER_VERSION
FAKE_EXPORT unsigned long FT_GetDriverVersion(void* handle, unsigned long* version)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    const unsigned long status = enter(s, "FT_GetDriverVersion");
    if (status != kOk)
        return status;
    // Unlike the other calls, an unknown handle gives kDeviceNotOpened here.
    if (!deviceOf(s, handle))
        return kDeviceNotOpened;
    *version = 0x00010000;
    return kOk;
}
#endif

FAKE_EXPORT void fake_ftd2xx_configure(const FakeFtd2xxDevice* devices, unsigned long count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Destroys the devices with their queues, records, limits and peers, so handles given out
    // earlier must not be used again. Forced statuses and the log go too, which gives each
    // configuration a fresh start.
    s.devices.clear();
    s.forced.clear();
    s.log.clear();
    for (unsigned long i = 0; i < count; ++i)
    {
        auto device = std::make_unique<Device>();
        device->info = devices[i];
        // A std::string must not be built from a null pointer, so a missing text becomes an empty
        // one.
        device->serialNumber = devices[i].serialNumber ? devices[i].serialNumber : "";
        device->description = devices[i].description ? devices[i].description : "";
        s.devices.push_back(std::move(device));
    }
}

FAKE_EXPORT void fake_ftd2xx_fail(const char* entryPoint, unsigned long status)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // A status stays in force for every later call until kOk lifts it or a new configuration
    // clears it.
    if (status == kOk)
        s.forced.erase(entryPoint);
    else
        s.forced[entryPoint] = status;
}

FAKE_EXPORT void fake_ftd2xx_queue_read(const char* serialNumber, const char* bytes,
                                        unsigned long count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Adds behind what is already queued; the explicit count lets zero bytes through. An unknown
    // serial number is ignored.
    if (Device* device = deviceNamed(s, serialNumber))
        device->incoming.append(bytes, count);
}

FAKE_EXPORT void fake_ftd2xx_limit_write(const char* serialNumber, unsigned long count)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Device* device = deviceNamed(s, serialNumber))
        device->writeLimit = count;
}

FAKE_EXPORT void fake_ftd2xx_set_peer(const char* serialNumber, FakeFtd2xxPeer peer, void* context)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (Device* device = deviceNamed(s, serialNumber))
    {
        // Both are set under one lock, so FT_Write never pairs a peer with another's context. A
        // null peer ends the calls. The context is kept as a bare pointer and must outlive its
        // use.
        device->peer = peer;
        device->peerContext = context;
    }
}

FAKE_EXPORT unsigned long fake_ftd2xx_written(const char* serialNumber, char* buffer,
                                              unsigned long size)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    Device* device = deviceNamed(s, serialNumber);
    if (!device)
        return 0;
    // Copies at most size bytes but returns the full length, so a caller can ask with size 0 first
    // and then fetch. The record is kept, and no closing zero is added.
    std::memcpy(buffer, device->written.data(),
                std::min<std::size_t>(size, device->written.size()));
    return device->written.size();
}

FAKE_EXPORT unsigned long fake_ftd2xx_call_log(char* buffer, unsigned long size)
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Follows the same pattern as fake_ftd2xx_written(): a cut copy, the full length returned and
    // the log left in place.
    std::memcpy(buffer, s.log.data(), std::min<std::size_t>(size, s.log.size()));
    return s.log.size();
}

FAKE_EXPORT void fake_ftd2xx_clear_log()
{
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.log.clear();
}

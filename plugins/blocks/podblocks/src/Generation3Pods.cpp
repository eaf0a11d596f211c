/*
 * Decodes sensor samples from generation 3 frames and decides, from hardware type and firmware
 * version, how many pods a network may hold and which pods may join it. The functions keep no
 * state between calls; pods and results are reached through the callbacks and references the
 * caller passes in.
 */
#include "Weft/Blocks/PodBlocks/Generation3Pods.h"

#include "Weft/Blocks/PodBlocks/PodSerials.h"

#include <Poco/Exception.h>

#include <cstdint>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

constexpr int kEarlyMajor = 1;
constexpr int kCurrentLayoutMinor = 15;
constexpr int kSlowController = 2;
constexpr int kCorruptedMajor = 15;
constexpr int kNetworkMinor = 12;
constexpr int kSmallNetworkPods = 3;

// Reads a signed 16-bit word, high byte first, after three leading bytes: index 2 uses bytes 7 and
// 8, and 0xFF 0xFE gives -2. The unsigned casts stop a byte of 0x80 or more from spreading its
// sign over the other one. The length is not checked, so the caller must supply 21 bytes for nine
// words.
int word(const std::string& payload, int index)
{
    const std::size_t at = 3 + 2 * static_cast<std::size_t>(index);
    return static_cast<std::int16_t>(static_cast<unsigned char>(payload[at]) << 8 |
                                     static_cast<unsigned char>(payload[at + 1]));
}

} // namespace

bool isEarlyGeneration3Layout(int major, int minor)
{
    // Version 1.14 has the early layout; 1.15 and 2.0 do not.
    return major == kEarlyMajor && minor < kCurrentLayoutMinor;
}

void decodeGeneration3Samples(const std::string& payload, bool early, Generation3Samples& out)
{
    int w[9];
    for (int i = 0; i < 9; ++i)
        w[i] = word(payload, i);
    if (!early)
    {
        for (int i = 0; i < 3; ++i)
        {
            out.acc[i] = w[i];
            out.mag[i] = w[3 + i];
            out.gyro[i] = w[6 + i];
        }
        return;
    }
    // Integer division truncates toward zero, before the sign change.
    out.acc = {static_cast<double>(w[1] / 16), static_cast<double>(-(w[0] / 16)),
               static_cast<double>(-(w[2] / 16))};
    out.mag = {static_cast<double>(-w[4]), static_cast<double>(w[3]), static_cast<double>(w[5])};
    out.gyro = {static_cast<double>(-w[7]), static_cast<double>(w[6]), static_cast<double>(w[8])};
}

// Without a controller the smallest limit, 5, applies. On a controller that passes both hardware
// and firmware tests, a frequency of 100 allows 16 pods, 101 to 150 allows 8, and anything higher
// 5.
unsigned generation3MaxPods(Tidelink::Controller* controller, int frequency)
{
    if (!controller || controller->getHardwareType() == kSlowController)
        return 5;
    int major = 0;
    int minor = 0;
    controller->getFirmwareVersion(major, minor);
    if (major == 0 && minor < 10)
        return 5;
    if (frequency <= 100)
        return 16;
    return frequency <= 150 ? 8 : 5;
}

// Unreachable, unsuitable and corrupted pods are collected over the whole loop, so one error names
// all pods of its kind; unreachable ones are reported first. The capacity limit throws at once
// instead.
void checkGeneration3Pods(const std::map<unsigned, int>& slotIndex,
                          const std::map<unsigned, int>& podIndex,
                          const std::function<Tidelink::TumbletRF&(unsigned)>& pod,
                          const std::function<void(const Generation3Pod&)>& answered)
{
    std::string unreachable;
    std::string inappropriate;
    std::string corrupted;
    for (const auto& entry : slotIndex)
    {
        const unsigned serial = entry.first;
        Tidelink::TumbletRF& listed = pod(serial);
        if (!listed.readVersionRegister(true))
        {
            unreachable += podSerialEntry(serial);
            continue;
        }
        Generation3Pod found{serial, entry.second, 0, 0, 0};
        listed.readVersionFields(found.type, found.major, found.minor);
        if (found.type != 3 && found.type != 6)
            inappropriate += podSerialEntry(serial);
        if (found.major == kCorruptedMajor)
            corrupted += podSerialEntry(serial);
        const auto index = podIndex.find(serial);
        // A pod with firmware 1.11 passes at index 2 but is refused at index 3. A serial absent
        // from podIndex skips this test.
        if (found.major <= kEarlyMajor && found.minor < kNetworkMinor && index != podIndex.end() &&
            index->second >= kSmallNetworkPods)
            throw Poco::NotImplementedException("Network capacity is limited with current "
                                                "tumblet firmware, upgrade to latest firmware");
        // Also called for pods that the checks after the loop will reject, so a call here does not
        // mean the whole list was accepted.
        answered(found);
    }
    if (!unreachable.empty())
        throw Poco::IOException("Could not reach tumblets" + unreachable);
    if (!inappropriate.empty())
        throw Poco::NoPermissionException("Tumblet(s) are inappropriate device(s) : " +
                                          inappropriate);
    if (!corrupted.empty())
        throw Poco::IllegalStateException("Tumblet's Firmware may be corrupted : " + corrupted +
                                          ", upgrade to latest firmware");
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

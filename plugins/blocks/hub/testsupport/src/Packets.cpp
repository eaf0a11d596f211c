#include "HubFake/Packets.h"

#include <map>

namespace HubFake
{
namespace
{

constexpr int kCommandCounts[] = {1, 1, 1, 1, 1, 1, 4, 1, 2, 1, 4, 1, 1, 1, 1, 1, 2, 7, 7, 1, 2};
constexpr int kAnswerCounts[] = {1, 1, 1, 1, 1, 1, 1, 4, 1, 2, 1, 2, 1, 1, 1, 1, 2, 0, 7, 1, 0};
constexpr int kDataCounts[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2,
                               2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};

std::string packets(std::uint8_t idByte, std::uint8_t firstByte2, const std::string& head,
                    std::string payload, int count)
{
    payload.resize(payloadCapacity(count), '\0');
    std::string out;
    for (int k = 0; k < count; ++k)
    {
        std::string packet(kPacketSize, '\0');
        packet[0] = static_cast<char>(kPacketHeader);
        packet[1] = static_cast<char>(idByte);
        packet[2] = static_cast<char>(k == 0 ? firstByte2 : k);
        if (k == 0)
            packet.replace(3, 10, head + payload.substr(0, 6));
        else
            packet.replace(3, 10, payload.substr(10 * std::size_t(k) - 4, 10));
        packet[13] = static_cast<char>(kPacketFooter);
        out += packet;
    }
    return out;
}

} // namespace

int commandPackets(int command)
{
    return command >= 0 && command <= 20 ? kCommandCounts[command] : 0;
}

int answerPackets(int command)
{
    return command >= 0 && command <= 20 ? kAnswerCounts[command] : 0;
}

int dataPackets(int chipId, ChipVariant variant)
{
    // The chips' own ids 32 to 63 that do not take 7 packets.
    static const std::map<int, int> kx5170 = {{33, 1}, {34, 1}, {35, 1}, {36, 2}, {37, 1}, {40, 1}};
    static const std::map<int, int> kx5130 = {{32, 1}, {36, 2}, {38, 4}, {40, 1}, {41, 5}, {42, 2},
                                              {43, 2}, {44, 2}, {45, 1}, {46, 1}, {47, 1}, {48, 4}};
    chipId &= 0x7F;
    int count = 7;
    if (chipId < 32)
        count = kDataCounts[chipId];
    else
    {
        const auto& own = variant == ChipVariant::Kx5130 ? kx5130 : kx5170;
        const auto found = own.find(chipId);
        if (found != own.end())
            count = found->second;
    }
    return count == 0 ? 7 : count;
}

std::string commandFrame(std::uint8_t chipId, int command, const std::string& payload, int count)
{
    const std::string head = std::string(1, static_cast<char>(command)) + std::string(3, '\0');
    return packets(static_cast<std::uint8_t>(chipId | kCommandFlag), 0, head, payload, count);
}

std::string dataFrame(std::uint8_t chipId, int status, int accuracy, std::uint32_t timestamp,
                      const std::string& payload, int count)
{
    const auto byte2 = static_cast<std::uint8_t>((accuracy & 3) << 3 | (status & 3) << 5);
    return packets(static_cast<std::uint8_t>(chipId & ~kCommandFlag), byte2, u32le(timestamp),
                   payload, count);
}

std::string u16le(std::uint16_t value)
{
    return std::string{static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string u32le(std::uint32_t value)
{
    return u16le(static_cast<std::uint16_t>(value)) +
           u16le(static_cast<std::uint16_t>(value >> 16));
}

} // namespace HubFake

// The chip's 14-byte packets and the frames made of them, written from the
// packet table for the fakes and the tests: how many packets a frame has,
// and frames encoded into packets.
#pragma once

#include <cstdint>
#include <string>

namespace HubFake
{

constexpr std::size_t kPacketSize = 14;
constexpr std::uint8_t kPacketHeader = 0xEF;
constexpr std::uint8_t kPacketFooter = 0xBE;
constexpr std::uint8_t kCommandFlag = 0x40;
constexpr std::uint8_t kWakeUpFlag = 0x80;

// The chips of the family differ in the packets of their own sensors' frames.
enum class ChipVariant
{
    Kx5170,
    Kx5130
};

// Packets of a frame; 0 for an invalid command or answer.
int commandPackets(int command);
int answerPackets(int command);
// By chip id without the wake-up flag, as the chip counts them.
int dataPackets(int chipId, ChipVariant variant = ChipVariant::Kx5170);

// The payload bytes a frame of that many packets carries.
inline std::size_t payloadCapacity(int packets)
{
    return packets > 0 ? 6 + 10 * std::size_t(packets - 1) : 0;
}

// A command or answer frame: byte 1 is the chip id with the command flag.
// The payload is cut or padded with zeros to the frame's packets.
std::string commandFrame(std::uint8_t chipId, int command, const std::string& payload, int packets);
// A data frame: status and accuracy in byte 2, the time stamp in ticks.
std::string dataFrame(std::uint8_t chipId, int status, int accuracy, std::uint32_t timestamp,
                      const std::string& payload, int packets);

// Little-endian fields of payloads.
std::string u16le(std::uint16_t value);
std::string u32le(std::uint32_t value);

} // namespace HubFake

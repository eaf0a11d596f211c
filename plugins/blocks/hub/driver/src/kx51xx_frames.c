/* The chip's 14-byte packets: how many make a frame, and frames encoded
 * into and decoded from them. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"

#include <string.h>

static const uint8_t commandCounts[] = {1, 1, 1, 1, 1, 1, 4, 1, 2, 1, 4,
                                        1, 1, 1, 1, 1, 2, 7, 7, 1, 2};
static const uint8_t answerCounts[] = {1, 1, 1, 1, 1, 1, 1, 4, 1, 2, 1,
                                       2, 1, 1, 1, 1, 2, 0, 7, 1, 0};
static const uint8_t dataCounts[] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 1, 1, 2, 2,
                                     2, 1, 1, 1, 2, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 1};

int kx51xx_command_packets(uint8_t command)
{
    return command < sizeof commandCounts ? commandCounts[command] : 0;
}

int kx51xx_answer_packets(uint8_t command)
{
    return command < sizeof answerCounts ? answerCounts[command] : 0;
}

int kx51xx_data_packets(const kx51xx_chip* chip, uint8_t chipId)
{
    chipId &= (uint8_t)~KX51XX_WAKE_UP_FLAG;
    int count = 7;
    if (chipId < 32)
        count = dataCounts[chipId];
    else if (chipId < 64)
        count = chip->packetCounts[chipId - 32];
    return count == 0 ? 7 : count;
}

int32_t kx51xx_frame_encode(kx51xx_frame* frame, uint8_t packet[KX51XX_PACKET_SIZE])
{
    if (frame->next == 0)
    {
        const int count = kx51xx_command_packets(frame->commandOrStatus);
        if (count == 0 || count > 7)
        {
            frame->next = 0;
            return KX51XX_BAD_FRAME;
        }
        frame->packets = (uint8_t)count;
    }
    const uint8_t k = frame->next;
    memset(packet, 0, KX51XX_PACKET_SIZE);
    packet[0] = 0xEF;
    packet[1] = (uint8_t)(frame->chipId | KX51XX_COMMAND_FLAG);
    packet[2] = k;
    /* Payload bytes beyond the frame's length go out as zeros. */
    if (k == 0)
    {
        packet[3] = frame->commandOrStatus;
        for (int i = 0; i < 6; ++i)
            packet[7 + i] = i < frame->payloadLength ? frame->payload[i] : 0;
    }
    else
    {
        for (int i = 0; i < 10; ++i)
        {
            const int at = 10 * k - 4 + i;
            packet[3 + i] = at < frame->payloadLength ? frame->payload[at] : 0;
        }
    }
    packet[13] = 0xBE;
    if (++frame->next < frame->packets)
        return KX51XX_MORE_PACKETS;
    frame->next = 0;
    return DRIVER_SUCCESS;
}

int32_t kx51xx_decode_frame(const kx51xx_chip* chip, kx51xx_frame* frame, const uint8_t* packet,
                            uint32_t length)
{
    if (length < KX51XX_PACKET_SIZE)
    {
        frame->next = 0;
        return KX51XX_BAD_FRAME;
    }
    const int command = (packet[1] & KX51XX_COMMAND_FLAG) != 0;
    const uint8_t chipId = (uint8_t)(packet[1] & ~KX51XX_COMMAND_FLAG);
    const uint8_t index = packet[2] & 7;
    if (frame->next == 0)
    {
        if (index != 0)
            return KX51XX_BAD_PACKET;
        if (frame->kind == KX51XX_FRAME_COMMAND && !command)
            return KX51XX_BAD_PACKET;
        frame->chipId = chipId;
        int count;
        if (command)
        {
            if (frame->kind != KX51XX_FRAME_COMMAND)
                frame->kind = KX51XX_FRAME_ANSWER;
            frame->commandOrStatus = packet[3];
            count = frame->kind == KX51XX_FRAME_COMMAND ? kx51xx_command_packets(packet[3])
                                                        : kx51xx_answer_packets(packet[3]);
        }
        else
        {
            frame->kind = KX51XX_FRAME_DATA;
            frame->accuracy = (packet[2] >> 3) & 3;
            frame->commandOrStatus = (packet[2] >> 5) & 3;
            frame->timestamp = hub_get_u32_le(packet + 3);
            count = kx51xx_data_packets(chip, chipId);
        }
        if (count == 0 || count > 7)
        {
            frame->next = 0;
            return KX51XX_BAD_FRAME;
        }
        frame->packets = (uint8_t)count;
        memcpy(frame->payload, packet + 7, 6);
        frame->payloadLength = 6;
    }
    else
    {
        const int wantsFlag = frame->kind != KX51XX_FRAME_DATA;
        if (chipId != frame->chipId || index != frame->next || command != wantsFlag)
        {
            frame->next = 0;
            return KX51XX_BAD_PACKET;
        }
        memcpy(frame->payload + frame->payloadLength, packet + 3, 10);
        frame->payloadLength = (uint16_t)(frame->payloadLength + 10);
    }
    if (++frame->next < frame->packets)
        return KX51XX_MORE_PACKETS;
    frame->next = 0;
    return DRIVER_SUCCESS;
}

/* Draining FIFOs 1 and 3 into their mirrors, parsing the packets there into
 * frames, and handing complete answers and data frames on. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

static float q_value(const uint8_t* bytes, int fractionBits)
{
    const int32_t value = (int32_t)bytes_to_u32(bytes);
    return (float)((double)value / (double)(1u << fractionBits));
}

static void handle_answer(kx51xx_chip* chip, const kx51xx_frame* frame)
{
    driver_print_message(DRIVER_LOG_DEBUG, "Receive response (id=%d, command=%d, payload=%d)",
                         frame->chipId, frame->commandOrStatus, frame->payloadLength);
    chip->answerChipId = frame->chipId;
    chip->answerCommand = frame->commandOrStatus;
    uint16_t length = 0;
    switch (frame->commandOrStatus)
    {
    case 7:
    case 9:
    {
        const int values = frame->commandOrStatus == 7 ? 9 : 3;
        const int bits = frame->commandOrStatus == 7 ? 30 : 16;
        for (int i = 0; i < values; ++i)
        {
            const float value = q_value(frame->payload + 4 * i, bits);
            memcpy(chip->answer + 4 * i, &value, sizeof value);
        }
        length = (uint16_t)(4 * values);
        break;
    }
    case 11:
        length = 15;
        memcpy(chip->answer, frame->payload, length);
        break;
    case 13:
        length = 4;
        memcpy(chip->answer, frame->payload, length);
        break;
    case 14:
        chip->answer[0] = frame->payload[0] != 0;
        length = 1;
        break;
    case 16:
        length = 6;
        memcpy(chip->answer, frame->payload, length);
        break;
    case 18:
        length =
            frame->payloadLength < KX51XX_ANSWER_SIZE ? frame->payloadLength : KX51XX_ANSWER_SIZE;
        memcpy(chip->answer, frame->payload, length);
        break;
    default:
        driver_print_message(DRIVER_LOG_WARNING,
                             "Unexpected response data frame received for command id %d. Ignored.",
                             frame->commandOrStatus);
        return;
    }
    chip->answerLength = length;
    chip->answerReceived = 1;
}

static void handle_data(kx51xx_chip* chip, const kx51xx_frame* frame)
{
    if (frame->commandOrStatus != 3)
    {
        if (chip->eventFunction)
            chip->eventFunction(chip->eventUser, frame);
        return;
    }
    /* Status 3: the answer to a direct read (command 12). */
    uint16_t length = frame->payloadLength;
    if (length > KX51XX_ANSWER_SIZE)
    {
        driver_print_message(DRIVER_LOG_WARNING,
                             "Response from command longer than expected. Dropping %d bytes",
                             length - KX51XX_ANSWER_SIZE);
        length = KX51XX_ANSWER_SIZE;
    }
    chip->answerChipId = frame->chipId;
    chip->answerCommand = 12;
    chip->answerTimestamp = frame->timestamp;
    memcpy(chip->answer, frame->payload, length);
    chip->answerLength = length;
    chip->answerReceived = 1;
}

static void hand_on(kx51xx_chip* chip, const kx51xx_frame* frame)
{
    if (frame->kind == KX51XX_FRAME_ANSWER)
        handle_answer(chip, frame);
    else if (frame->kind == KX51XX_FRAME_DATA)
        handle_data(chip, frame);
}

uint32_t kx51xx_parse_mirror(kx51xx_chip* chip, const uint8_t* bytes, uint32_t count)
{
    kx51xx_frame frame;
    memset(&frame, 0, sizeof frame);
    uint32_t at = 0;
    int32_t last = DRIVER_SUCCESS;
    while (count - at >= KX51XX_PACKET_SIZE)
    {
        const uint8_t* packet = bytes + at;
        if (packet[0] != 0xEF || packet[13] != 0xBE)
        {
            driver_print_message(DRIVER_LOG_DETAIL,
                                 "Bad header/footer in fifo packet, dropping one byte...");
            ++at;
            continue;
        }
        last = kx51xx_decode_frame(chip, &frame, packet, KX51XX_PACKET_SIZE);
        if (last == KX51XX_BAD_PACKET)
        {
            driver_print_message(
                DRIVER_LOG_DETAIL,
                "Error parsing fifo packet. One packet lost. Retrying with current "
                "packet...");
            frame.next = 0;
            last = kx51xx_decode_frame(chip, &frame, packet, KX51XX_PACKET_SIZE);
        }
        if (last == KX51XX_BAD_FRAME || last == KX51XX_BAD_PACKET)
            driver_print_message(DRIVER_LOG_DETAIL,
                                 "Error parsing fifo packet. Dropping full packet...");
        else if (last == DRIVER_SUCCESS)
            hand_on(chip, &frame);
        at += KX51XX_PACKET_SIZE;
    }
    uint32_t keep = count - at;
    /* The packets of a frame still incomplete are parsed again next time. */
    if (last == KX51XX_MORE_PACKETS)
        keep += (uint32_t)frame.next * KX51XX_PACKET_SIZE;
    return keep;
}

/* Ends a failed drain: the kept bytes are lost. */
static int32_t drain_failed(kx51xx_chip* chip, kx51xx_fifo* fifo, int32_t status)
{
    fifo->fill = 0;
    kx51xx_lp_on(chip);
    return status;
}

int32_t kx51xx_drain_fifo(kx51xx_chip* chip, uint8_t index)
{
    kx51xx_fifo* fifo = &chip->fifos[index];
    /* Every read takes at least one byte, so the drain ends; a mirror below
     * one packet is emptied before each read. */
    if (chip->maxReadSize < KX51XX_PACKET_SIZE || fifo->mirror == 0 || fifo->mirrorSize == 0)
        return DRIVER_ERROR_SIZE;
    int32_t status = kx51xx_lp_off(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    uint16_t count = 0;
    status = vlt_kx51xx_fifo_get_count(chip, index, &count);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_DEBUG, "vlt_kx51xx_fifo_get_count() = %d", status);
        return drain_failed(chip, fifo, status);
    }
    const uint32_t bytes = (uint32_t)fifo->packetSize * count;
    int restore = 0;
    if (bytes >= fifo->watermark)
    {
        status = vlt_kx51xx_fifo_set_wm(chip, index, 255);
        if (status != DRIVER_SUCCESS)
        {
            driver_print_message(DRIVER_LOG_DEBUG, "vlt_kx51xx_fifo_set_wm() = %d", status);
            return drain_failed(chip, fifo, status);
        }
        restore = 1;
    }
    for (uint32_t done = 0; done < bytes;)
    {
        uint32_t room = fifo->mirrorSize - fifo->fill;
        uint32_t want = bytes - done;
        if (room < KX51XX_PACKET_SIZE)
        {
            /* An incomplete frame that fills the mirror can never complete. */
            driver_print_message(DRIVER_LOG_DETAIL,
                                 "FIFO miror remaining size below < PACKET_SIZE. Something bad "
                                 "happen. Resetting buffer.");
            fifo->fill = 0;
            room = fifo->mirrorSize;
        }
        if (want > room)
        {
            driver_print_message(DRIVER_LOG_DETAIL, "FIFO miror is full. Reading only %d/%d", want,
                                 room);
            want = room;
        }
        if (want >= (uint32_t)chip->maxReadSize)
            want = (uint32_t)chip->maxReadSize / KX51XX_PACKET_SIZE * KX51XX_PACKET_SIZE;
        status = kx51xx_fifo_read(chip, index, fifo->mirror + fifo->fill, want);
        if (status != DRIVER_SUCCESS)
        {
            driver_print_message(DRIVER_LOG_DEBUG,
                                 "Error (%d) while reading HW FIFO. Resetting buffer.", status);
            return drain_failed(chip, fifo, status);
        }
        fifo->fill += want;
        const uint32_t keep = kx51xx_parse_mirror(chip, fifo->mirror, fifo->fill);
        memmove(fifo->mirror, fifo->mirror + fifo->fill - keep, keep);
        fifo->fill = keep;
        done += want;
    }
    if (restore)
    {
        status = vlt_kx51xx_fifo_set_wm(chip, index, fifo->watermarkCode);
        if (status != DRIVER_SUCCESS)
        {
            fifo->fill = 0;
            driver_print_message(DRIVER_LOG_DEBUG, "vlt_kx51xx_fifo_set_wm() = %d", status);
        }
    }
    kx51xx_lp_on(chip);
    return status;
}

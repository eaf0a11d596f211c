/* Commands into FIFO 0 and their answers: the exchange on top of the FIFO
 * access (kx51xx_fifo.c) and the drain (kx51xx_drain.c). */
#include "Hub/kx51xx_protocol.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

/* Waits for room in FIFO 0, writes the packets and rings the doorbell;
 * low power is off. */
static int32_t write_command_packets(kx51xx_chip* chip, const uint8_t* buffer, uint32_t length,
                                     uint32_t packets)
{
    const kx51xx_fifo* fifo0 = &chip->fifos[0];
    uint16_t count = 0;
    int32_t status = vlt_kx51xx_fifo_get_count(chip, 0, &count);
    if (status != DRIVER_SUCCESS)
        return status;
    for (int budget = 1000; (int32_t)packets >= (int32_t)(fifo0->size / fifo0->packetSize) - count;)
    {
        os_sleep_ms(10);
        budget -= 10;
        if (budget <= 0)
            return DRIVER_ERROR_TIMEOUT;
        status = vlt_kx51xx_fifo_get_count(chip, 0, &count);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    status = kx51xx_fifo_write(chip, 0, buffer, length);
    if (status != DRIVER_SUCCESS)
        return status;
    return kx51xx_reg_set_bits(chip, 1, KX51XX_REG_HOST_SIGNALS, 0x80);
}

int32_t kx51xx_send_command(kx51xx_chip* chip, uint8_t chipId, uint8_t command,
                            const uint8_t* payload, uint16_t size)
{
    if (size > KX51XX_MAX_PAYLOAD)
        return DRIVER_ERROR_SIZE;
    kx51xx_frame frame;
    memset(&frame, 0, sizeof frame);
    frame.kind = KX51XX_FRAME_COMMAND;
    frame.chipId = chipId;
    frame.commandOrStatus = command;
    if (size > 0)
        memcpy(frame.payload, payload, size);
    frame.payloadLength = size;
    uint8_t buffer[7 * KX51XX_PACKET_SIZE];
    uint32_t length = 0;
    int32_t status;
    do
    {
        status = kx51xx_frame_encode(&frame, buffer + length);
        if (status == KX51XX_BAD_FRAME)
            return status;
        length += KX51XX_PACKET_SIZE;
    } while (status == KX51XX_MORE_PACKETS);

    const kx51xx_fifo* fifo0 = &chip->fifos[0];
    if (fifo0->packetSize == 0)
        return DRIVER_ERROR_UNSPECIFIED; /* no configuration read yet */
    const uint32_t packets = length / fifo0->packetSize;
    status = kx51xx_lp_off(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    status = write_command_packets(chip, buffer, length, packets);
    /* Low power comes back on every path once it was turned off. */
    kx51xx_lp_on(chip);
    return status;
}

int32_t kx51xx_drain_flagged(kx51xx_chip* chip, uint8_t status)
{
    int32_t result = DRIVER_SUCCESS;
    if (status & 0x02)
        result = kx51xx_drain_fifo(chip, 1);
    if (result == DRIVER_SUCCESS && (status & 0x08))
        result = kx51xx_drain_fifo(chip, 3);
    return result;
}

static uint32_t request_key(uint8_t chipId, uint8_t command)
{
    return ((uint32_t)chipId << 8 | command) + 1u;
}

/* Keeps a request whose answer may still come. */
static void remember_late(kx51xx_chip* chip, uint32_t key)
{
    for (int i = 0; i < KX51XX_LATE_ANSWERS; ++i)
        if (chip->lateAnswers[i] == key)
            return;
    chip->lateAnswers[chip->lateNext] = key;
    chip->lateNext = (uint8_t)((chip->lateNext + 1) % KX51XX_LATE_ANSWERS);
}

/* Forgets a request whose late answer just came; 0 when none was waiting. */
static int take_late(kx51xx_chip* chip, uint32_t key)
{
    for (int i = 0; i < KX51XX_LATE_ANSWERS; ++i)
        if (chip->lateAnswers[i] == key)
        {
            chip->lateAnswers[i] = 0;
            return 1;
        }
    return 0;
}

int32_t kx51xx_command_with_answer(kx51xx_chip* chip, uint8_t chipId, uint8_t command,
                                   const uint8_t* payload, uint16_t size)
{
    chip->answerReceived = 0;
    int32_t status = kx51xx_send_command(chip, chipId, command, payload, size);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "Error %d while sending command '%d' (payload: %d bytes)", status,
                             command, size);
        return status;
    }
    const uint32_t wanted = request_key(chipId, command);
    for (int budget = 1000;;)
    {
        uint8_t flags = 0;
        status = kx51xx_read_status_flags(chip, chip->statusMask, &flags);
        if (status == DRIVER_SUCCESS)
            status = kx51xx_drain_flagged(chip, flags);
        if (status != DRIVER_SUCCESS)
            return status;
        if (chip->answerReceived)
        {
            const uint32_t got = request_key(chip->answerChipId, chip->answerCommand);
            if (got == wanted || !take_late(chip, got))
                break;
            /* The answer to an earlier request that gave up on it. */
            driver_print_message(DRIVER_LOG_DETAIL, "Late response (id=%d, command=%d) dropped",
                                 chip->answerChipId, chip->answerCommand);
            chip->answerReceived = 0;
        }
        os_sleep_ms(2);
        budget -= 2;
        if (budget <= 0)
        {
            remember_late(chip, wanted);
            return DRIVER_ERROR_TIMEOUT;
        }
    }
    if (chip->answerChipId == chipId && chip->answerCommand == command)
        return DRIVER_SUCCESS;
    remember_late(chip, wanted);
    driver_print_message(DRIVER_LOG_ERROR, "Unexpected response for command");
    driver_print_message(DRIVER_LOG_DEBUG, "sensor %d != %d", chip->answerChipId, chipId);
    driver_print_message(DRIVER_LOG_DEBUG, "command %d != %d", chip->answerCommand, command);
    return DRIVER_ERROR_UNEXPECTED;
}

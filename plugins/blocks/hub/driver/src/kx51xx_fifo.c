/* The chip's FIFOs: their configuration and access and the status read.
 * The command exchange over them is kx51xx_exchange.c's. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

#define NO_FIFO 255

static uint32_t size_from_code(uint8_t code, uint32_t packetSize)
{
    return (1u << (code / 32)) * ((code % 32u) + 1u) * packetSize - 1u;
}

int32_t kx51xx_fifo_config(kx51xx_chip* chip, uint8_t f)
{
    if (f >= KX51XX_FIFO_COUNT)
        return DRIVER_ERROR_BAD_ARGUMENT;
    kx51xx_fifo* fifo = &chip->fifos[f];
    fifo->index = f;
    int32_t status = kx51xx_serif_read(chip, 0, (uint8_t)(231 - f), &fifo->packetSizeCode, 1);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_serif_read(chip, 0, (uint8_t)(215 - f), &fifo->sizeCode, 1);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_serif_read(chip, 0, (uint8_t)(223 - f), &fifo->watermarkCode, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    if (fifo->packetSizeCode == 255)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "fifo %d pkt_size value=%u (maximum supported value is 254).\n\tThis "
                             "was unexpected and something is probaly wrong.",
                             f, fifo->packetSizeCode);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    fifo->packetSize = (uint16_t)(fifo->packetSizeCode + 1);
    fifo->size = size_from_code(fifo->sizeCode, fifo->packetSize);
    fifo->watermark = size_from_code(fifo->watermarkCode, fifo->packetSize);
    driver_print_message(DRIVER_LOG_DEBUG, "fifo %d config: pkt_size=%d size=%u wm=%u", f,
                         fifo->packetSize, fifo->size, fifo->watermark);
    return DRIVER_SUCCESS;
}

int32_t kx51xx_read_fifo_config(kx51xx_chip* chip)
{
    memset(chip->fifos, 0, sizeof chip->fifos);
    for (uint8_t f = 0; f < KX51XX_FIFO_COUNT; ++f)
    {
        const int32_t status = kx51xx_fifo_config(chip, f);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    const uint32_t half = chip->bufferSize / 2;
    chip->fifos[1].mirror = chip->buffer;
    chip->fifos[1].mirrorSize = half;
    chip->fifos[3].mirror = chip->buffer ? chip->buffer + half : 0;
    chip->fifos[3].mirrorSize = half;
    return DRIVER_SUCCESS;
}

static int32_t select_fifo(kx51xx_chip* chip, uint8_t fifo)
{
    if (fifo == chip->fifoCache)
        return DRIVER_SUCCESS;
    if (fifo >= KX51XX_FIFO_COUNT)
        return DRIVER_ERROR_BAD_ARGUMENT;
    const int32_t status = kx51xx_serif_write(chip, 0, KX51XX_REG_FIFO_SELECT, &fifo, 1);
    if (status == DRIVER_SUCCESS)
        chip->fifoCache = fifo;
    return status;
}

int32_t vlt_kx51xx_fifo_get_count(kx51xx_chip* chip, uint8_t fifo, uint16_t* count)
{
    int32_t status = select_fifo(chip, fifo);
    uint8_t bytes[2] = {0, 0};
    if (status == DRIVER_SUCCESS)
        status = kx51xx_serif_read(chip, 0, KX51XX_REG_FIFO_COUNT, bytes, 2);
    if (status == DRIVER_SUCCESS)
        *count = bytes_to_u16_be(bytes);
    return status;
}

int32_t vlt_kx51xx_fifo_set_wm(kx51xx_chip* chip, uint8_t fifo, uint8_t code)
{
    if (fifo >= KX51XX_FIFO_COUNT)
        return DRIVER_ERROR_BAD_ARGUMENT;
    return kx51xx_serif_write(chip, 0, (uint8_t)(223 - fifo), &code, 1);
}

static int32_t fifo_transfer(kx51xx_chip* chip, uint8_t fifo, uint8_t* in, const uint8_t* out,
                             uint32_t length)
{
    const int32_t status = select_fifo(chip, fifo);
    if (status != DRIVER_SUCCESS)
        return status;
    return kx51xx_serif_pieces(chip, KX51XX_REG_FIFO_DATA, in, out, length);
}

int32_t kx51xx_fifo_read(kx51xx_chip* chip, uint8_t fifo, uint8_t* data, uint32_t length)
{
    return fifo_transfer(chip, fifo, data, 0, length);
}

int32_t kx51xx_fifo_write(kx51xx_chip* chip, uint8_t fifo, const uint8_t* data, uint32_t length)
{
    return fifo_transfer(chip, fifo, 0, data, length);
}

int32_t kx51xx_read_status_flags(kx51xx_chip* chip, uint8_t mask, uint8_t* status)
{
    static const uint8_t registers[] = {KX51XX_REG_STATUS1, KX51XX_REG_STATUS2, KX51XX_REG_STATUS3};
    *status = 0;
    for (int i = 0; i < 3; ++i)
    {
        if (!(mask & (1u << i)))
            continue;
        uint8_t value = 0;
        const int32_t result = kx51xx_serif_read(chip, 0, registers[i], &value, 1);
        if (result != DRIVER_SUCCESS)
            return result;
        *status |= value;
    }
    return DRIVER_SUCCESS;
}

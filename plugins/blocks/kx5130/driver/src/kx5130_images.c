/* The KX5130's image kinds: the family's four, and the two images of its
 * audio DSP, staged in SRAM and copied into place by the DMA. */
#include "Hub/kx5130.h"

#include "Hub/driver_status.h"

#define REG_DSP_CONTROL 8
#define DSP_HOLD 0x51
#define DSP_HELD 0x01
#define DSP_DMEM_LOADED 0x04
#define DSP_IMEM_LOADED 0x10
#define DSP_DMEM 0x60000000u
#define DSP_IMEM 0x60020000u
#define STAGING 0x20005000u
#define STAGING_CHUNK 20000u

static int32_t hold_dsp(kx51xx_chip* chip)
{
    if (chip->zspFlags & DSP_HELD)
        return DRIVER_SUCCESS;
    int32_t status = kx51xx_clear_reg6_bits(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    const uint8_t hold = DSP_HOLD;
    status = kx51xx_serif_write(chip, 0, REG_DSP_CONTROL, &hold, 1);
    if (status == DRIVER_SUCCESS)
        chip->zspFlags |= DSP_HELD;
    return status;
}

static int32_t load_dsp(kx51xx_chip* chip, uint32_t destination, uint8_t mark, const uint8_t* image,
                        uint32_t size)
{
    int32_t status = hold_dsp(chip);
    if (status != DRIVER_SUCCESS || (chip->zspFlags & mark))
        return status;
    for (uint32_t offset = 0; offset < size; offset += STAGING_CHUNK)
    {
        const uint32_t chunk = size - offset < STAGING_CHUNK ? size - offset : STAGING_CHUNK;
        driver_print_message(DRIVER_LOG_DEBUG, "Writing %d bytes (%d/%d) @ 0x%x...", (int)chunk,
                             (int)offset, (int)size, destination + offset);
        status = kx51xx_write_mem(chip, STAGING, image + offset, chunk);
        if (status != DRIVER_SUCCESS)
        {
            driver_print_message(DRIVER_LOG_ERROR, "Fail to write %d bytes @ 0x%x!", (int)chunk,
                                 STAGING);
            return status;
        }
        status = kx51xx_channel_transfer(chip, 1, STAGING, destination + offset, chunk);
        if (status != DRIVER_SUCCESS)
        {
            driver_print_message(DRIVER_LOG_ERROR, "Fail to copy %d bytes from 0x%x to 0x%x!",
                                 (int)chunk, STAGING, destination + offset);
            return status;
        }
    }
    chip->zspFlags |= mark;
    return DRIVER_SUCCESS;
}

int32_t kx51xx_kx5130_load(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                           int32_t verify, int32_t force)
{
    kx51xx_chip* chip = &((kx51xx_device*)instance)->chip;
    if (kind == 4 || kind == 5)
    {
        driver_print_message(DRIVER_LOG_INFO, "Attempting to load %u bytes into %s...",
                             (unsigned)size, kind == 4 ? "ZSP IMEM" : "ZSP DMEM");
        return kind == 4 ? load_dsp(chip, DSP_IMEM, DSP_IMEM_LOADED, image, size)
                         : load_dsp(chip, DSP_DMEM, DSP_DMEM_LOADED, image, size);
    }
    return kx51xx_load_kind(instance, kind, image, size, verify, force);
}

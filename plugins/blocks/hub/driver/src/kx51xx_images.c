/* Loading the chip's four firmware images: the DMA engine, the mass erase
 * and programming of the FLASH, comparisons with the chip's memories, and
 * the KPX programs placed by the chip's firmware. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

#define FLASH_SIZE 65536u
#define SRAM_START 0x20000000u
#define DMA_CHANNELS 0x40002000u
#define DMA_DONE 0x40002100u
#define FLASH_IFRN_DIS 0x02
#define FLASH_ERASE_MASS 0x80

int32_t kx51xx_channel_transfer(kx51xx_chip* chip, uint8_t channel, uint32_t source,
                                uint32_t destination, uint32_t size)
{
    const uint32_t base = DMA_CHANNELS + 32u * channel;
    uint8_t addresses[8];
    write_u32_le(source, addresses);
    write_u32_le(destination, addresses + 4);
    uint8_t length[4];
    write_u32_le(size, length);
    static const uint8_t control[] = {0x02, 0x80};
    static const uint8_t mode = 0x27;
    static const uint8_t start = 0x06;
    int32_t status = kx51xx_write_mem(chip, base, addresses, 8);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_write_mem(chip, base + 12, length, 4);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_write_mem(chip, base + 8, control, 2);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_write_mem(chip, base + 11, &mode, 1);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_write_mem(chip, base + 10, &start, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    for (int budget = 5000;;)
    {
        os_sleep_ms(10);
        budget -= 10;
        if (budget <= 0)
            return DRIVER_ERROR_TIMEOUT;
        uint8_t done = 0;
        status = kx51xx_read_mem(chip, DMA_DONE, &done, 1);
        if (status != DRIVER_SUCCESS)
            return status;
        if (done & (1u << channel))
            return DRIVER_SUCCESS;
    }
}

/* The erase itself, with low power inhibited by the caller. */
static int32_t erase_inhibited(kx51xx_chip* chip, uint8_t page)
{
    int32_t status = kx51xx_reg_set_bits(chip, 0, KX51XX_REG_FLASH_CFG, FLASH_IFRN_DIS);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_DEBUG,
                             "Setting FLASH_IFRN_DIS in FLASH_CFG register returned %d", status);
        return status;
    }
    if (page < 32)
        return DRIVER_ERROR_NOT_IMPLEMENTED;
    status = kx51xx_reg_set_bits(chip, 0, KX51XX_REG_FLASH_ERASE, FLASH_ERASE_MASS);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_DEBUG,
                             "setting FLASH_ERASE_MASS bit in FLASH_ERASE returned %d", status);
        return status;
    }
    for (int sleeps = 0;; ++sleeps)
    {
        uint8_t erase = 0;
        status = kx51xx_serif_read(chip, 0, KX51XX_REG_FLASH_ERASE, &erase, 1);
        if (status != DRIVER_SUCCESS)
            return status;
        if (!(erase & FLASH_ERASE_MASS))
            return DRIVER_SUCCESS;
        if (sleeps == 10000)
        {
            driver_print_message(DRIVER_LOG_DEBUG,
                                 "Timeout while waiting for MASS ERASE to complete");
            return DRIVER_ERROR_TIMEOUT;
        }
        os_sleep_ms(1);
    }
}

int32_t kx51xx_mass_erase(kx51xx_chip* chip, uint8_t page)
{
    driver_print_message(DRIVER_LOG_DEBUG, "Attempting to erase FLASH page 0x%x...", page);
    int32_t status = kx51xx_lp_inhibit(chip);
    if (status != DRIVER_SUCCESS)
        driver_print_message(DRIVER_LOG_DEBUG, "Inhibiting LP_EN returned %d", status);
    else
        status = erase_inhibited(chip, page);
    /* The inhibit is released on every path. */
    const int32_t released = kx51xx_lp_release(chip);
    if (released != DRIVER_SUCCESS)
        driver_print_message(DRIVER_LOG_DEBUG, "Restoring LP_EN returned %d", released);
    return status != DRIVER_SUCCESS ? status : released;
}

static int32_t program_steps(kx51xx_chip* chip, const uint8_t* image, uint32_t size)
{
    driver_print_message(DRIVER_LOG_DEBUG,
                         "Checking if image fits in memory (limits: %d < %d and < %d)...",
                         (int)size, (int)FLASH_SIZE, (int)FLASH_SIZE);
    if (size > FLASH_SIZE)
        return DRIVER_ERROR_SIZE;
    driver_print_message(DRIVER_LOG_DEBUG, "Writing %lu bytes of image to SRAM @ 0x%x...",
                         (unsigned long)size, SRAM_START);
    int32_t status = kx51xx_write_mem(chip, SRAM_START, image, size);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DEBUG, "Mass erasing flash...");
    status = kx51xx_mass_erase(chip, 255);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DEBUG,
                         "Iniating DMA transfer of %lu bytes from 0x%x to 0x%x...",
                         (unsigned long)size, SRAM_START, 0u);
    status = kx51xx_channel_transfer(chip, 1, SRAM_START, 0, size);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DEBUG, "Waiting for IDLE bit to be set...");
    for (int budget = 10000;;)
    {
        uint8_t idle = 0;
        status = kx51xx_serif_read(chip, 0, KX51XX_REG_FLASH_STATUS, &idle, 1);
        if (status != DRIVER_SUCCESS)
            return status;
        if (idle & 1)
            return DRIVER_SUCCESS;
        os_sleep_ms(10);
        budget -= 10;
        if (budget <= 0)
            return DRIVER_ERROR_TIMEOUT;
    }
}

static int32_t program_flash(kx51xx_chip* chip, const uint8_t* image, uint32_t size)
{
    const int32_t status = program_steps(chip, image, size);
    if (status != DRIVER_SUCCESS)
        driver_print_message(DRIVER_LOG_DEBUG, "Error %d !", status);
    return status;
}

/* 1 when a byte differs, 0 when all are equal; chunks of the host buffer. */
static int32_t compare(kx51xx_chip* chip, int flash, uint32_t address, const uint8_t* image,
                       uint32_t size)
{
    if (chip->buffer == 0 || chip->bufferSize == 0)
        return DRIVER_ERROR_SIZE;
    for (uint32_t offset = 0; offset < size; offset += chip->bufferSize)
    {
        const uint32_t chunk = size - offset < chip->bufferSize ? size - offset : chip->bufferSize;
        memset(chip->buffer, 0, chunk);
        const int32_t status = flash ? kx51xx_read_mem_flagged(chip, offset, chip->buffer, chunk, 1)
                                     : kx51xx_read_mem(chip, address + offset, chip->buffer, chunk);
        if (status != DRIVER_SUCCESS)
        {
            if (flash)
                driver_print_message(DRIVER_LOG_ERROR,
                                     "Error %d reading %d bytes from FLASH at offset %d", status,
                                     (int)chunk, (int)offset);
            else
                driver_print_message(DRIVER_LOG_ERROR,
                                     "Error %d reading %d bytes from memory address %d", status,
                                     (int)chunk, (int)(address + offset));
            return status;
        }
        if (memcmp(chip->buffer, image + offset, chunk) != 0)
            return 1;
    }
    return 0;
}

static int32_t reset_and_wake(kx51xx_chip* chip)
{
    const int32_t status = kx51xx_soft_reset(chip);
    return status != DRIVER_SUCCESS ? status : kx51xx_clear_reg6_bits(chip);
}

/* The end of a load: the image read back and compared when asked, then a
 * soft reset. */
static int32_t verify_and_reset(kx51xx_chip* chip, int flash, uint32_t address,
                                const uint8_t* image, uint32_t size, int32_t verify)
{
    if (verify)
    {
        driver_print_message(DRIVER_LOG_DETAIL, "Verifying image...");
        const int32_t status = compare(chip, flash, address, image, size);
        if (status < 0)
            return status;
        if (status == 1)
        {
            driver_print_message(DRIVER_LOG_ERROR, "Image verification failed");
            return DRIVER_ERROR_UNSPECIFIED;
        }
    }
    return kx51xx_soft_reset(chip);
}

int32_t kx51xx_load_flash_image(kx51xx_chip* chip, const uint8_t* image, uint32_t size,
                                int32_t verify, int32_t force)
{
    int32_t status = reset_and_wake(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    if (!force)
    {
        driver_print_message(DRIVER_LOG_DETAIL,
                             "Comparing provided image to device's FLASH memory...");
        status = compare(chip, 1, 0, image, size);
        if (status < 0)
            return status;
        if (status == 0)
        {
            driver_print_message(DRIVER_LOG_INFO,
                                 "Provided image identical to device's FLASH memory. Ending load "
                                 "process.");
            return DRIVER_SUCCESS;
        }
    }
    driver_print_message(DRIVER_LOG_DETAIL, "Flashing image...");
    status = program_flash(chip, image, size);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_INFO, "Error %d while flashing image.", status);
        return status;
    }
    status = verify_and_reset(chip, 1, 0, image, size, verify);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DETAIL, "Flash complete.");
    return DRIVER_SUCCESS;
}

int32_t kx51xx_load_sram_image(kx51xx_chip* chip, const uint8_t* image, uint32_t size,
                               int32_t verify)
{
    /* Beyond the SRAM the image would land on whatever lies above it. */
    if (size > KX51XX_SRAM_SIZE)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Image of %lu bytes does not fit in SRAM (%lu bytes)",
                             (unsigned long)size, (unsigned long)KX51XX_SRAM_SIZE);
        return DRIVER_ERROR_SIZE;
    }
    int32_t status = reset_and_wake(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DETAIL, "Initiate loading ...");
    status = kx51xx_write_mem(chip, SRAM_START, image, size);
    if (status != DRIVER_SUCCESS)
        return status;
    status = verify_and_reset(chip, 0, SRAM_START, image, size, verify);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DETAIL,
                         "Extended FW binary successfully loaded into RAM @ address 0x%x ...",
                         SRAM_START);
    return DRIVER_SUCCESS;
}

/* Command 16 to the system; the answered value. */
static int32_t load_control(kx51xx_chip* chip, uint8_t memory, uint8_t operation, uint32_t value,
                            uint32_t* answered)
{
    uint8_t payload[6] = {memory, operation};
    write_u32_le(value, payload + 2);
    const int32_t status = kx51xx_command_with_answer(chip, 0, 16, payload, 6);
    if (status != DRIVER_SUCCESS)
        return status;
    if (chip->answer[0] != memory || chip->answer[1] != operation)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Unexpected response received.");
        driver_print_message(DRIVER_LOG_DEBUG, "who:  received %d vs %d expected", chip->answer[0],
                             memory);
        driver_print_message(DRIVER_LOG_DEBUG, "what: received %d vs %d expected", chip->answer[1],
                             operation);
        return DRIVER_ERROR_UNEXPECTED;
    }
    *answered = bytes_to_u32(chip->answer + 2);
    return DRIVER_SUCCESS;
}

int32_t kx51xx_load_kpx(kx51xx_chip* chip, uint8_t memory, const uint8_t* image, uint32_t size)
{
    driver_print_message(DRIVER_LOG_DETAIL, "Initiate loading...");
    uint32_t address = 0;
    int32_t status = load_control(chip, memory, 1, size, &address);
    if (status != DRIVER_SUCCESS)
        return status;
    if (address == 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Cannot load %u to memory", (unsigned)size);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    if (address < 0x80000000u)
    {
        driver_print_message(DRIVER_LOG_DETAIL, "Writing image to memory @ 0x%x...", address);
        status = kx51xx_write_mem(chip, address, image, size);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    driver_print_message(DRIVER_LOG_DETAIL, "Checking image integrity...");
    uint32_t check = 0;
    status = load_control(chip, memory, 3, 0, &check);
    if (status != DRIVER_SUCCESS)
        return status;
    if (check != 0)
    {
        driver_print_message(DRIVER_LOG_ERROR,
                             "CRC check does not match (got 0x%x vs 0x%x expected)", check, 0u);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    return DRIVER_SUCCESS;
}

int32_t kx51xx_load_kind(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                         int32_t verify, int32_t force)
{
    kx51xx_chip* chip = &((kx51xx_device*)instance)->chip;
    static const char* const names[] = {"FLASH", "SRAM", "KPX3", "KPX4"};
    if (kind < 0 || kind > 3)
        return DRIVER_ERROR_BAD_ARGUMENT;
    driver_print_message(DRIVER_LOG_INFO, "Attempting to load %u bytes into %s...", (unsigned)size,
                         names[kind]);
    if (kind == 0)
        return kx51xx_load_flash_image(chip, image, size, verify, force);
    if (kind == 1)
        return kx51xx_load_sram_image(chip, image, size, verify);
    return kx51xx_load_kpx(chip, (uint8_t)(kind - 1), image, size);
}

int32_t kx51xx_load(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                    int32_t verify, int32_t force)
{
    kx51xx_chip* chip = &((kx51xx_device*)instance)->chip;
    int32_t status = kx51xx_load_kind(instance, kind, image, size, verify, force);
    if (status != DRIVER_SUCCESS || kind != 3)
        return status;
    driver_print_message(DRIVER_LOG_INFO, "Ping system to see if high-rate gyro is available...");
    status = kx51xx_command_with_answer(chip, 40, 14, 0, 0);
    if (status != DRIVER_SUCCESS)
    {
        chip->noLowPower = 0;
        return status;
    }
    if (chip->answer[0])
    {
        driver_print_message(DRIVER_LOG_INFO,
                             "High rate gyro is available. Do not set the chip to low power mode.");
        chip->noLowPower = 1;
    }
    else
    {
        driver_print_message(DRIVER_LOG_INFO, "High rate gyro is not available.");
        chip->noLowPower = 0;
    }
    return DRIVER_SUCCESS;
}

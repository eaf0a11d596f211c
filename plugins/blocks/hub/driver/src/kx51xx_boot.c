/* The KX51xx driver record: creation for a KX5170, reset, boot, clean-up,
 * identity, firmware information, the flash dump and the watchdog. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

int32_t kx51xx_whoami(void* instance, uint8_t* identity)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    return kx51xx_serif_read(&device->chip, 0, KX51XX_REG_WHOAMI, identity, 1);
}

/* Resets the chip and brings the driver's own state in line with it. The feature flags and started
   change only after a successful reset. */
int32_t kx51xx_reset(void* instance)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    driver_print_message(DRIVER_LOG_DETAIL, "Reseting device...");
    /* Forgets inhibits still open from before. A leftover depth would make kx51xx_lp_on and
       kx51xx_lp_off do nothing. */
    device->chip.inhibitDepth = 0;
    device->chip.savedLowPower = 0;
    const int32_t status = kx51xx_soft_reset(&device->chip);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Kx51xx soft reset returned %d", status);
        return status;
    }
    device->xtimu = 0;
    device->highRateGyro = 0;
    /* Lets kx51xx_setup_chip skip a second reset. */
    device->started = 1;
    return DRIVER_SUCCESS;
}

int32_t kx51xx_cleanup(void* instance)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    /* Cleared before the reset, so the next setup resets the chip even when this reset fails. */
    device->started = 0;
    return kx51xx_soft_reset(&device->chip);
}

/* Sends command 11 and unpacks its answer: bytes 0 to 2 are the version, 3 to 10 the suffix and 11
   to 14 a little-endian word. On failure info is left untouched. */
int32_t kx51xx_get_fw_info(void* instance, kx51xx_fw_info* info)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    kx51xx_chip* chip = &device->chip;
    const int32_t status = kx51xx_command_with_answer(chip, 0, 11, 0, 0);
    if (status != DRIVER_SUCCESS)
        return status;
    info->major = chip->answer[0];
    info->minor = chip->answer[1];
    info->patch = chip->answer[2];
    memset(info->suffix, 0, sizeof info->suffix);
    /* Stops at the first zero or after eight characters; the rest stays zero from the memset. */
    for (int i = 0; i < 8 && chip->answer[3 + i] != 0; ++i)
        info->suffix[i] = (char)chip->answer[3 + i];
    info->infoWord = bytes_to_u32(chip->answer + 11);
    return DRIVER_SUCCESS;
}

/* Steps of the boot after the M0 started; a failure is returned as is. */
static int32_t boot_system(kx51xx_device* device)
{
    kx51xx_chip* chip = &device->chip;
    driver_print_message(DRIVER_LOG_DETAIL, "Starting M0 (debug=%s)", device->debug ? "on" : "off");
    int32_t status = kx51xx_start_m0(chip, device->debug);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DETAIL, "Putting Kx51xx in sleep mode...");
    status = kx51xx_sleep_mode(chip);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_write_mem(chip, KX51XX_TRACE_ADDRESS, &device->trace, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    /* The hook runs with the M0 started and before boot_system sends its first command. */
    if (device->setupHook)
    {
        driver_print_message(DRIVER_LOG_DETAIL, "Calling debugger hook...");
        device->setupHook(device->setupUser);
    }
    driver_print_message(DRIVER_LOG_DETAIL, "Retrieving FIFOs configuration...");
    status = kx51xx_read_fifo_config(chip);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DETAIL, "Ping system to see if it is responding...");
    status = kx51xx_command_with_answer(chip, 0, 14, 0, 0);
    if (status != DRIVER_SUCCESS)
        return status;
    /* A ping can be answered and still fail: a first answer byte of 0 ends the boot. */
    if (chip->answer[0] == 0)
    {
        driver_print_message(DRIVER_LOG_ERROR, "System not responding. Something went wrong.");
        return DRIVER_ERROR_UNSPECIFIED;
    }
    driver_print_message(DRIVER_LOG_INFO, "System responded OK to ping");
    driver_print_message(DRIVER_LOG_INFO, "Getting clock rate...");
    status = kx51xx_command_with_answer(chip, 0, 13, 0, 0);
    if (status != DRIVER_SUCCESS)
        return status;
    /* The answer is little-endian: the bytes 40 0D 03 00 give 200000 ns per tick. */
    device->clock = bytes_to_u32(chip->answer);
    driver_print_message(DRIVER_LOG_DETAIL, "System clock rate is %lu ns/tick",
                         (unsigned long)device->clock);
    driver_print_message(DRIVER_LOG_DETAIL, "Reading firmware version...");
    status = kx51xx_get_fw_info(device, &device->fwInfo);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Error %d when reading firmware version", status);
        return status;
    }
    driver_print_message(DRIVER_LOG_DETAIL, "Firmware version: %d.%d.%d%s", device->fwInfo.major,
                         device->fwInfo.minor, device->fwInfo.patch, device->fwInfo.suffix);
    driver_print_message(DRIVER_LOG_DETAIL, "We're good to go !");
    return DRIVER_SUCCESS;
}

/* Boots with low power kept off; kx51xx_setup_chip with 0 leaves that setting as it is. */
int32_t kx51xx_setup(void* instance)
{
    return kx51xx_setup_chip(instance, 1);
}

int32_t kx51xx_setup_chip(void* instance, int32_t lowPowerOff)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    driver_print_message(DRIVER_LOG_INFO, "Booting up Kx51xx...");
    /* A device that was already reset keeps that state; otherwise the reset comes first, and its
       failure ends the setup. */
    if (!device->started)
    {
        const int32_t status = kx51xx_reset(device);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    driver_print_message(DRIVER_LOG_DETAIL, "Reading WHOAMI...");
    uint8_t identity = 0;
    int32_t status = kx51xx_whoami(device, &identity);
    if (status != DRIVER_SUCCESS)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Error %d when reading WHOAMI value", status);
        return status;
    }
    /* All bits 0 or all bits 1 is what a bus typically reads when no chip answers. Any other value
       is accepted and only logged. */
    if (identity == 0 || identity == 255)
    {
        driver_print_message(DRIVER_LOG_ERROR, "Unexpected WHOAMI value 0x%x. Aborting setup.",
                             identity);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    driver_print_message(DRIVER_LOG_INFO, "WHOAMI value: 0x%x", identity);
    /* Set before boot_system, because kx51xx_start_m0 and kx51xx_sleep_mode consult it before they
       set the low power bit. A 0 here does not clear an earlier 1. */
    if (lowPowerOff)
        device->chip.noLowPower = 1;
    status = boot_system(device);
    if (status != DRIVER_SUCCESS)
        driver_print_message(DRIVER_LOG_ERROR, "Error %d while setting-up device.", status);
    return status;
}

/* Reads 65536 bytes from address 0, so the buffer must hold that many. The read runs with the
   flash configuration bit set. */
int32_t kx51xx_dump_flash(kx51xx_device* device, uint8_t* buffer)
{
    return kx51xx_read_mem_flagged(&device->chip, 0, buffer, 65536, 1);
}

/* Raises a host signal and waits for the chip to show it in the status flags. Low power is
   switched off for the wait and on again after the answer, within the limits of kx51xx_lp_on. */
int32_t kx51xx_poll_watchdog(kx51xx_device* device)
{
    kx51xx_chip* chip = &device->chip;
    int32_t status = kx51xx_lp_off(chip);
    if (status == DRIVER_SUCCESS)
        status = kx51xx_reg_set_bits(chip, 1, KX51XX_REG_HOST_SIGNALS, 0x40);
    if (status != DRIVER_SUCCESS)
        return status;
    /* 100 reads at steps of 10 ms, about one second of waiting plus the time of the transfers. */
    for (int budget = 1000; budget > 0; budget -= 10)
    {
        uint8_t flags = 0;
        status = kx51xx_read_status_flags(chip, 2, &flags);
        if (status != DRIVER_SUCCESS)
            return status;
        if (flags & 0x40)
            return kx51xx_lp_on(chip);
        os_sleep_ms(10);
    }
    /* Without an answer the chip is reset, and even a successful reset returns the watchdog error.
       The caller has to run the setup again, since the reset does not boot the M0. */
    status = kx51xx_reset(device);
    return status != DRIVER_SUCCESS ? status : DRIVER_ERROR_WATCHDOG;
}

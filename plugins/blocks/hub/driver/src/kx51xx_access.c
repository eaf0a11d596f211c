/* Register and memory access of a KX51xx chip, low power, reset, wake-up,
 * sleep mode and the start of its M0. */
#include "Hub/driver_status.h"
#include "Hub/kx51xx.h"
#include "Hub/kx51xx_protocol.h"
#include "Hub/serial_routines.h"

/* Writes the bank register only when the bank differs from the last one written, which saves a bus
   transfer on repeated accesses. The cache changes only after a successful write, so a failed
   selection is tried again on the next access. */
static int32_t select_bank(kx51xx_chip* chip, uint8_t bankByte)
{
    if (bankByte == chip->bankCache)
        return DRIVER_SUCCESS;
    if (chip->maxWriteSize == 0)
        return DRIVER_ERROR_SIZE;
    if (chip->write(chip->context, KX51XX_REG_BANK_SELECT, &bankByte, 1) != 0)
        return DRIVER_ERROR_TRANSPORT;
    chip->bankCache = bankByte;
    return DRIVER_SUCCESS;
}

/* The bank byte and the register as sent on the chip's bus. */
static uint8_t map_register(const kx51xx_chip* chip, uint8_t bank, uint8_t* reg)
{
    /* Without SPI the bank and the register number go out unchanged. */
    if (!chip->spi)
        return bank;
    uint8_t bankByte = bank & 1;
    /* On SPI the register number keeps seven bits and the upper half is reached through bit 1 of
       the bank byte. Register 133 of bank 1 becomes register 5 with bank byte 3. */
    if (*reg >= 128)
    {
        *reg = (uint8_t)(*reg - 128);
        bankByte |= 2;
    }
    return bankByte;
}

int32_t kx51xx_serif_read(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t* data,
                          uint32_t length)
{
    const uint8_t bankByte = map_register(chip, bank, &reg);
    int32_t status = select_bank(chip, bankByte);
    if (status != DRIVER_SUCCESS)
        return status;
    /* A negative adapter limit counts as 0, so only an empty read passes. Longer transfers have to
       be split by the caller, as kx51xx_serif_pieces does. */
    if (length > (uint32_t)(chip->maxReadSize < 0 ? 0 : chip->maxReadSize))
        return DRIVER_ERROR_SIZE;
    return chip->read(chip->context, reg, data, length) == 0 ? DRIVER_SUCCESS
                                                             : DRIVER_ERROR_TRANSPORT;
}

int32_t kx51xx_serif_write(kx51xx_chip* chip, uint8_t bank, uint8_t reg, const uint8_t* data,
                           uint32_t length)
{
    /* Decided before map_register changes reg: on SPI a register 128 higher ends up with the same
       number and must not be taken for the power register. */
    const int power = bank == 0 && reg == KX51XX_REG_POWER;
    const uint8_t bankByte = map_register(chip, bank, &reg);
    int32_t status = select_bank(chip, bankByte);
    if (status != DRIVER_SUCCESS)
        return status;
    if (length > (uint32_t)(chip->maxWriteSize < 0 ? 0 : chip->maxWriteSize))
        return DRIVER_ERROR_SIZE;
    if (chip->write(chip->context, reg, data, length) != 0)
        return DRIVER_ERROR_TRANSPORT;
    /* The power register takes every write twice. */
    if (power && chip->write(chip->context, reg, data, length) != 0)
        return DRIVER_ERROR_TRANSPORT;
    return DRIVER_SUCCESS;
}

/* Reads the register, sets the bits of the mask and writes it back, so the other bits keep their
   values. When the read fails nothing is written. */
int32_t kx51xx_reg_set_bits(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t mask)
{
    uint8_t value = 0;
    int32_t status = kx51xx_serif_read(chip, bank, reg, &value, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    value |= mask;
    return kx51xx_serif_write(chip, bank, reg, &value, 1);
}

int32_t kx51xx_reg_clear_bits(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t mask)
{
    uint8_t value = 0;
    int32_t status = kx51xx_serif_read(chip, bank, reg, &value, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    value &= (uint8_t)~mask;
    return kx51xx_serif_write(chip, bank, reg, &value, 1);
}

/* Calls nest, and only the outermost one touches the chip. The depth goes up even when the
   register access fails, so each call needs its kx51xx_lp_release. After two calls the first
   release does nothing and the second restores low power. */
int32_t kx51xx_lp_inhibit(kx51xx_chip* chip)
{
    if (++chip->inhibitDepth != 1)
        return DRIVER_SUCCESS;
    uint8_t power = 0;
    int32_t status = kx51xx_serif_read(chip, 0, KX51XX_REG_POWER, &power, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    /* Remembered for the release, which must not switch low power on when it was off before. */
    chip->savedLowPower = power & KX51XX_POWER_LP_EN;
    if (!chip->savedLowPower)
        return DRIVER_SUCCESS;
    power &= (uint8_t)~KX51XX_POWER_LP_EN;
    return kx51xx_serif_write(chip, 0, KX51XX_REG_POWER, &power, 1);
}

/* A release without an inhibit is harmless: the depth stays at 0 and the call succeeds. */
int32_t kx51xx_lp_release(kx51xx_chip* chip)
{
    if (chip->inhibitDepth == 0 || --chip->inhibitDepth != 0)
        return DRIVER_SUCCESS;
    if (chip->savedLowPower && !chip->noLowPower)
        return kx51xx_reg_set_bits(chip, 0, KX51XX_REG_POWER, KX51XX_POWER_LP_EN);
    return DRIVER_SUCCESS;
}

/* While an inhibit is held the power register is left to kx51xx_lp_inhibit and kx51xx_lp_release. */
int32_t kx51xx_lp_off(kx51xx_chip* chip)
{
    if (chip->inhibitDepth > 0)
        return DRIVER_SUCCESS;
    return kx51xx_reg_clear_bits(chip, 0, KX51XX_REG_POWER, KX51XX_POWER_LP_EN);
}

/* Does nothing while an inhibit is held, so that low power does not come on in the middle of a
   memory transfer. With noLowPower set the bit is not set either, and the call still returns
   success. */
int32_t kx51xx_lp_on(kx51xx_chip* chip)
{
    if (chip->inhibitDepth > 0 || chip->noLowPower)
        return DRIVER_SUCCESS;
    return kx51xx_reg_set_bits(chip, 0, KX51XX_REG_POWER, KX51XX_POWER_LP_EN);
}

int32_t kx51xx_serif_pieces(kx51xx_chip* chip, uint8_t reg, uint8_t* in, const uint8_t* out,
                            uint32_t length)
{
    /* The direction follows from in: non-null reads into it, null writes from out. */
    const int size = in ? chip->maxReadSize : chip->maxWriteSize;
    const uint32_t limit = size > 0 ? (uint32_t)size : 0;
    int32_t status = DRIVER_SUCCESS;
    /* The register stays the same for each piece and only the buffer position moves. With a limit
       of 64, 100 bytes go as 64 and 36. A length of 0 succeeds without any bus access, even when
       the limit is 0. */
    for (uint32_t done = 0; status == DRIVER_SUCCESS && done < length;)
    {
        if (limit == 0)
            return DRIVER_ERROR_SIZE;
        const uint32_t piece = length - done < limit ? length - done : limit;
        status = in ? kx51xx_serif_read(chip, 0, reg, in + done, piece)
                    : kx51xx_serif_write(chip, 0, reg, out + done, piece);
        done += piece;
    }
    return status;
}

/* One memory transfer: the address, then the data register in pieces. */
static int32_t memory_transfer(kx51xx_chip* chip, uint32_t address, uint8_t* in, const uint8_t* out,
                               uint32_t length)
{
    /* The address goes out highest byte first and in a single write, so the adapter has to allow
       at least 4 bytes per write. */
    uint8_t bytes[4];
    write_u32_be(address, bytes);
    const int32_t status = kx51xx_serif_write(chip, 0, KX51XX_REG_MEMORY_ADDRESS, bytes, 4);
    if (status != DRIVER_SUCCESS)
        return status;
    return kx51xx_serif_pieces(chip, KX51XX_REG_MEMORY_DATA, in, out, length);
}

/* Runs a transfer with low power inhibited; the inhibit is released on
 * every path, and a failing release counts only when nothing failed before. */
static int32_t inhibited_transfer(kx51xx_chip* chip, uint32_t address, uint8_t* in,
                                  const uint8_t* out, uint32_t length)
{
    int32_t status = kx51xx_lp_inhibit(chip);
    if (status == DRIVER_SUCCESS)
        status = memory_transfer(chip, address, in, out, length);
    /* Also needed after a failed inhibit, since that has already raised the depth. */
    const int32_t released = kx51xx_lp_release(chip);
    return status != DRIVER_SUCCESS ? status : released;
}

int32_t kx51xx_read_mem(kx51xx_chip* chip, uint32_t address, uint8_t* data, uint32_t length)
{
    /* The null out together with a non-null data selects the read direction. */
    return inhibited_transfer(chip, address, data, 0, length);
}

int32_t kx51xx_write_mem(kx51xx_chip* chip, uint32_t address, const uint8_t* data, uint32_t length)
{
    return inhibited_transfer(chip, address, 0, data, length);
}

/* With flag set, bit 0x10 of the flash configuration register is set ahead of the read and cleared
   after a successful one. The wait of 100 ms applies with and without the flag. */
int32_t kx51xx_read_mem_flagged(kx51xx_chip* chip, uint32_t address, uint8_t* data, uint32_t length,
                                int32_t flag)
{
    if (flag)
    {
        const int32_t status = kx51xx_reg_set_bits(chip, 0, KX51XX_REG_FLASH_CFG, 0x10);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    os_sleep_ms(100);
    int32_t status = kx51xx_read_mem(chip, address, data, length);
    if (status == DRIVER_SUCCESS && flag)
        status = kx51xx_reg_clear_bits(chip, 0, KX51XX_REG_FLASH_CFG, 0x10);
    return status;
}

/* Writes the reset bit alone, which puts 0 in the other bits of the power register, then waits
   until the chip has cleared the bit itself. */
int32_t kx51xx_soft_reset(kx51xx_chip* chip)
{
    const uint8_t reset = KX51XX_POWER_SOFT_RESET;
    int32_t status = kx51xx_serif_write(chip, 0, KX51XX_REG_POWER, &reset, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    os_sleep_ms(10);
    /* At most 20 reads with 100 ms after each, so a chip that never clears the bit costs about 2
       seconds before the timeout. */
    for (int read = 0; read < 20; ++read)
    {
        uint8_t power = 0;
        status = kx51xx_serif_read(chip, 0, KX51XX_REG_POWER, &power, 1);
        if (status != DRIVER_SUCCESS)
            return status;
        if (!(power & KX51XX_POWER_SOFT_RESET))
            return DRIVER_SUCCESS;
        os_sleep_ms(100);
    }
    return DRIVER_ERROR_TIMEOUT;
}

int32_t kx51xx_clear_reg6_bits(kx51xx_chip* chip)
{
    uint8_t power = 0;
    if (kx51xx_serif_read(chip, 0, KX51XX_REG_POWER, &power, 1) != DRIVER_SUCCESS)
        return DRIVER_ERROR_TRANSPORT;
    /* Clears bits 0 and 4 and keeps the rest: 0x31 becomes 0x20. */
    power &= 0xEE;
    if (kx51xx_serif_write(chip, 0, KX51XX_REG_POWER, &power, 1) != DRIVER_SUCCESS)
        return DRIVER_ERROR_TRANSPORT;
    os_sleep_ms(10);
    return DRIVER_SUCCESS;
}

int32_t kx51xx_sleep_mode(kx51xx_chip* chip)
{
    uint8_t power = 0;
    int32_t status = kx51xx_serif_read(chip, 0, KX51XX_REG_POWER, &power, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    /* Bit 0, the sleep bit and, where allowed, the low power bit change in one register write, not
       in separate steps. */
    power = (uint8_t)((power & ~0x01) | KX51XX_POWER_SLEEP);
    if (chip->inhibitDepth == 0 && !chip->noLowPower)
        power |= KX51XX_POWER_LP_EN;
    return kx51xx_serif_write(chip, 0, KX51XX_REG_POWER, &power, 1);
}

int32_t kx51xx_start_m0(kx51xx_chip* chip, int32_t debug)
{
    int32_t status = kx51xx_clear_reg6_bits(chip);
    /* Low power is off while the M0 registers are written. With an inhibit held this step is
       skipped, as the inhibit has dealt with the bit. */
    if (status == DRIVER_SUCCESS && chip->inhibitDepth == 0)
        status = kx51xx_reg_clear_bits(chip, 0, KX51XX_REG_POWER, KX51XX_POWER_LP_EN);
    if (status != DRIVER_SUCCESS)
        return status;
    /* Bit 3 is set on either bus; SPI sets bit 0 as well. */
    if (kx51xx_reg_set_bits(chip, 0, KX51XX_REG_M0_CONTROL, chip->spi ? 0x09 : 0x08) !=
        DRIVER_SUCCESS)
        return DRIVER_ERROR_TRANSPORT;
    if (debug)
    {
        const uint8_t enable = 5;
        if (kx51xx_serif_write(chip, 0, KX51XX_REG_M0_DEBUG, &enable, 1) != DRIVER_SUCCESS)
            return DRIVER_ERROR_TRANSPORT;
    }
    /* Low power returns only when no inhibit is held and the device allows it; under an inhibit
       that is left to kx51xx_lp_release. */
    if (chip->inhibitDepth == 0 && !chip->noLowPower)
    {
        status = kx51xx_reg_set_bits(chip, 0, KX51XX_REG_POWER, KX51XX_POWER_LP_EN);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    os_sleep_ms(100);
    return DRIVER_SUCCESS;
}

/* The chip's self-test: its 32768 Hz oscillator, and the built-in test of
 * the motion sensor reached through the mailbox, judged against the shift
 * codes stored in the sensor. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"
#include "Hub/sensor_types.h"
#include "Hub/serial_routines.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#define COUNTER_ADDRESS 0x50020004u
#define MAILBOX_ADDRESS 0x2000E800u
#define REG_MAILBOX_CONTROL 160
#define REG_MAILBOX_ADDRESS 185
#define SAMPLES 200

static const uint8_t mailboxAddress[3] = {0x20, 0xE8, 0x00};

uint32_t kx51xx_shift_for_code(uint8_t code)
{
    return code == 0 ? 0 : (uint32_t)floor(2620.0 * pow(1.01, code - 1));
}

static int32_t read_counter(kx51xx_chip* chip, uint32_t* count)
{
    uint8_t bytes[4];
    const int32_t status = kx51xx_read_mem(chip, COUNTER_ADDRESS, bytes, 4);
    if (status == DRIVER_SUCCESS)
        *count = ~bytes_to_u32(bytes);
    return status;
}

static int32_t oscillator_check(kx51xx_chip* chip)
{
    driver_print_message(DRIVER_LOG_DETAIL,
                         "Checking oscillator frequency. Expected value: %d Hz with %d%s tolerance",
                         32768, 5, "%");
    uint32_t first = 0;
    uint32_t second = 0;
    int32_t status = read_counter(chip, &first);
    if (status != DRIVER_SUCCESS)
        return status;
    os_sleep_ms(1000);
    status = read_counter(chip, &second);
    if (status != DRIVER_SUCCESS)
        return status;
    const uint32_t frequency = second > first ? second - first : second - first - 1;
    driver_print_message(DRIVER_LOG_DEBUG, "Measured oscillator frequency: %d Hz", (int)frequency);
    return frequency >= 31131 && frequency <= 34405 ? DRIVER_SUCCESS : DRIVER_ERROR_UNSPECIFIED;
}

/* Rings the mailbox: address, control bit, trigger, then the wait. */
static int ring(kx51xx_chip* chip)
{
    const uint8_t one = 1;
    int failed = kx51xx_serif_write(chip, 0, REG_MAILBOX_ADDRESS, mailboxAddress, 3) != 0;
    failed |= kx51xx_reg_set_bits(chip, 0, REG_MAILBOX_CONTROL, 0x80) != 0;
    failed |= kx51xx_serif_write(chip, 0, KX51XX_REG_MAILBOX_TRIGGER, &one, 1) != 0;
    os_sleep_ms(1);
    return failed;
}

static int32_t mailbox_write(kx51xx_chip* chip, uint8_t reg, const uint8_t* bytes, uint8_t count)
{
    if (count == 0 || count > 16)
        return DRIVER_ERROR_SIZE;
    uint8_t request[32] = {0x30, (uint8_t)((count - 1) | 0x10), reg};
    memcpy(request + 3, bytes, count);
    request[3 + count] = 0xB7;
    /* Only the last step counts, as the chip's own tools do it. */
    kx51xx_write_mem(chip, MAILBOX_ADDRESS, request, sizeof request);
    ring(chip);
    return kx51xx_reg_clear_bits(chip, 0, REG_MAILBOX_CONTROL, 0x80) == DRIVER_SUCCESS
               ? DRIVER_SUCCESS
               : DRIVER_ERROR_UNSPECIFIED;
}

static int32_t mailbox_write1(kx51xx_chip* chip, uint8_t reg, uint8_t value)
{
    return mailbox_write(chip, reg, &value, 1);
}

static int32_t mailbox_read(kx51xx_chip* chip, uint8_t reg, uint32_t count, uint8_t* out)
{
    for (uint32_t done = 0; done < count;)
    {
        const uint8_t round = (uint8_t)(count - done < 16 ? count - done : 16);
        uint8_t request[32] = {0x30, (uint8_t)((round - 1) | 0x20), reg, 0x80, 0xB7};
        int failed = kx51xx_write_mem(chip, MAILBOX_ADDRESS, request, sizeof request) != 0;
        failed |= ring(chip);
        failed |= kx51xx_serif_read(chip, 0, KX51XX_REG_MAILBOX_DATA, out + done, round) != 0;
        failed |= kx51xx_reg_clear_bits(chip, 0, REG_MAILBOX_CONTROL, 0x80) != 0;
        if (failed)
            return DRIVER_ERROR_UNSPECIFIED;
        done += round;
    }
    return DRIVER_SUCCESS;
}

int32_t kx51xx_sample_averages(kx51xx_chip* chip, uint8_t code, int32_t accel[3], int32_t gyro[3])
{
    int32_t statuses = 0;
    static const uint8_t setup[][2] = {{56, 0}, {35, 0},    {106, 0}, {106, 4},
                                       {26, 2}, {29, 0x42}, {25, 0}};
    for (size_t i = 0; i < sizeof setup / sizeof setup[0]; ++i)
        statuses += mailbox_write1(chip, setup[i][0], setup[i][1]);
    os_sleep_ms(50);
    statuses += mailbox_write1(chip, 27, code);
    statuses += mailbox_write1(chip, 28, code);
    if (code != 0)
        os_sleep_ms(30);
    statuses += mailbox_write1(chip, 106, 0x40);

    int64_t sums[6] = {0};
    int samples = 0;
    int timedOut = 0;
    for (int budget = 4000; samples < SAMPLES && !timedOut;)
    {
        statuses += mailbox_write1(chip, 35, 0x78);
        os_sleep_ms(10);
        statuses += mailbox_write1(chip, 35, 0);
        uint8_t countBytes[2] = {0, 0};
        statuses += mailbox_read(chip, 114, 2, countBytes);
        const int packets = (int16_t)hub_get_u16_be(countBytes) / 12;
        for (int p = 0; p < packets && samples < SAMPLES; ++p)
        {
            uint8_t sample[12];
            statuses += mailbox_read(chip, 116, 12, sample);
            for (int axis = 0; axis < 6; ++axis)
                sums[axis] += (int16_t)hub_get_u16_be(sample + 2 * axis);
            ++samples;
        }
        budget -= 10;
        timedOut = budget <= 0;
    }
    if (timedOut || statuses != 0)
    {
        memset(accel, 0, 3 * sizeof *accel);
        memset(gyro, 0, 3 * sizeof *gyro);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    for (int axis = 0; axis < 3; ++axis)
    {
        /* Integer division truncates toward zero. */
        accel[axis] = (int32_t)(sums[axis] / samples) * 1000;
        gyro[axis] = (int32_t)(sums[3 + axis] / samples) * 1000;
    }
    return DRIVER_SUCCESS;
}

/* The expected shifts of the codes at a motion-sensor register; 1 when a
 * code is missing, 0 when all are there, or a failure. */
static int32_t expected_shifts(kx51xx_chip* chip, uint8_t reg, const char* sensor,
                               uint32_t expected[3])
{
    uint8_t codes[3];
    const int32_t status = mailbox_read(chip, reg, 3, codes);
    if (status != DRIVER_SUCCESS)
        return status;
    driver_print_message(DRIVER_LOG_DEBUG, "self_test %s shift_code - %02x %02x %02x", sensor,
                         codes[0], codes[1], codes[2]);
    int missing = 0;
    for (int axis = 0; axis < 3; ++axis)
    {
        expected[axis] = kx51xx_shift_for_code(codes[axis]);
        missing |= codes[axis] == 0;
    }
    driver_print_message(DRIVER_LOG_DEBUG, "self_test %s st_shift_prod - %+d %+d %+d", sensor,
                         (int)expected[0], (int)expected[1], (int)expected[2]);
    return missing;
}

static int32_t accel_criteria(kx51xx_chip* chip, const int32_t regular[3], const int32_t test[3])
{
    uint32_t expected[3];
    const int32_t missing = expected_shifts(chip, 13, "accel", expected);
    if (missing < 0)
        return missing;
    int32_t cust[3];
    int32_t ratio[3] = {0, 0, 0};
    int passed = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const int32_t d = test[axis] - regular[axis];
        if (!missing)
        {
            ratio[axis] = (int32_t)((uint32_t)d / expected[axis]);
            passed &= (uint32_t)ratio[axis] > 500 && (uint32_t)ratio[axis] < 1500;
            cust[axis] = d;
        }
        else
        {
            cust[axis] = abs(d);
            passed &= cust[axis] >= 3686000 && cust[axis] <= 11059000;
        }
    }
    driver_print_message(DRIVER_LOG_DEBUG,
                         missing ? "self_test accel criteria B result - %d"
                                 : "self_test accel criteria A result - %d",
                         passed ? 0 : -1);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test accel st_shift_cust - %+d %+d %+d", cust[0],
                         cust[1], cust[2]);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test accel st_shift_ratio - %+d %+d %+d", ratio[0],
                         ratio[1], ratio[2]);
    return passed ? DRIVER_SUCCESS : DRIVER_ERROR_UNSPECIFIED;
}

static int32_t gyro_criteria(kx51xx_chip* chip, const int32_t regular[3], const int32_t test[3])
{
    uint32_t expected[3];
    const int32_t missing = expected_shifts(chip, 0, "gyro", expected);
    if (missing < 0)
        return missing;
    int32_t ratio[3] = {0, 0, 0};
    int32_t cust[3];
    int passed = 1;
    for (int axis = 0; axis < 3; ++axis)
    {
        const uint32_t d = (uint32_t)(test[axis] - regular[axis]);
        cust[axis] = (int32_t)d;
        if (!missing)
        {
            ratio[axis] = (int32_t)(d / expected[axis]);
            passed &= d / expected[axis] >= 500;
        }
        else
            passed &= d >= 7864000;
    }
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro st_shift_cust - %+d %+d %+d", cust[0],
                         cust[1], cust[2]);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro st_shift_ratio - %+d %+d %+d", ratio[0],
                         ratio[1], ratio[2]);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro criteria A&B result - %d",
                         passed ? 0 : -1);
    if (!passed)
        return DRIVER_ERROR_UNSPECIFIED;
    for (int axis = 0; axis < 3; ++axis)
        passed &= abs(regular[axis]) <= 2621000;
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro criteria C result - %d",
                         passed ? 0 : -1);
    return passed ? DRIVER_SUCCESS : DRIVER_ERROR_UNSPECIFIED;
}

static int32_t imu_self_test(kx51xx_chip* chip)
{
    int32_t statuses = kx51xx_reg_clear_bits(chip, 0, KX51XX_REG_M0_CONTROL, 0x0C) != 0;
    statuses += mailbox_write1(chip, 107, 0x80) != 0;
    os_sleep_ms(100);
    statuses += mailbox_write1(chip, 107, 1) != 0;
    statuses += mailbox_write1(chip, 108, 0xC0) != 0;
    int32_t regularAccel[3], regularGyro[3], testAccel[3], testGyro[3];
    statuses += kx51xx_sample_averages(chip, 0, regularAccel, regularGyro) != 0;
    driver_print_message(DRIVER_LOG_DEBUG, "self_test accel bias_regular - %+d %+d %+d",
                         regularAccel[0], regularAccel[1], regularAccel[2]);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro bias_regular - %+d %+d %+d",
                         regularGyro[0], regularGyro[1], regularGyro[2]);
    statuses += kx51xx_sample_averages(chip, 0xE0, testAccel, testGyro) != 0;
    driver_print_message(DRIVER_LOG_DEBUG, "self_test accel bias_st - %+d %+d %+d", testAccel[0],
                         testAccel[1], testAccel[2]);
    driver_print_message(DRIVER_LOG_DEBUG, "self_test gyro bias_st - %+d %+d %+d", testGyro[0],
                         testGyro[1], testGyro[2]);
    if (statuses != 0)
        return DRIVER_ERROR_UNSPECIFIED;
    const int32_t accel = accel_criteria(chip, regularAccel, testAccel);
    const int32_t gyro = gyro_criteria(chip, regularGyro, testGyro);
    return accel == DRIVER_SUCCESS && gyro == DRIVER_SUCCESS ? DRIVER_SUCCESS
                                                             : DRIVER_ERROR_UNSPECIFIED;
}

int32_t kx51xx_self_test(void* instance, uint32_t sensor)
{
    return kx51xx_run_self_test(instance, sensor, 1);
}

int32_t kx51xx_run_self_test(void* instance, uint32_t sensor, int32_t motionSensor)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    driver_print_message(DRIVER_LOG_DEBUG, "Self Tests KX51xx sensor %s ",
                         sensor_type_enum_name(sensor));
    if (sensor == 0)
        return oscillator_check(&device->chip);
    if (motionSensor && (sensor == 1 || sensor == 4 || sensor == 32 || sensor == 33))
        return imu_self_test(&device->chip);
    return DRIVER_ERROR_NOT_IMPLEMENTED;
}

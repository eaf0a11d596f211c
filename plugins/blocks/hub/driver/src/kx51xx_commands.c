/* The driver's operations that are firmware commands, and the poll. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <string.h>

#define UNKNOWN_SENSOR (-1)
#define SENSOR_XTIMU 38u
#define SENSOR_HIGH_RATE_GYRO 61u
#define LARGEST_BLOCK 60u

int kx51xx_chip_id(const kx51xx_device* device, uint32_t sensor)
{
    const uint32_t type = sensor & SENSOR_ID_MASK;
    if (type >= 64)
        return UNKNOWN_SENSOR;
    for (int id = 0; id < 64; ++id)
    {
        if (device->sensorMap[id] == type)
            return id | ((sensor & SENSOR_WAKE_UP_FLAG) ? KX51XX_WAKE_UP_FLAG : 0);
    }
    return UNKNOWN_SENSOR;
}

int32_t kx51xx_send_logged(kx51xx_device* device, uint8_t chipId, uint8_t id,
                           const uint8_t* payload, uint16_t size)
{
    const int32_t status = kx51xx_send_command(&device->chip, chipId, id, payload, size);
    if (status != DRIVER_SUCCESS)
        driver_print_message(DRIVER_LOG_ERROR,
                             "Error %d while sending command '%d' (payload: %d bytes)", status, id,
                             size);
    return status;
}

/* A command to a sensor, without or with its answer. */
static int32_t sensor_command(void* instance, uint32_t sensor, uint8_t id, const uint8_t* payload,
                              uint16_t size, int answer)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const int chipId = kx51xx_chip_id(device, sensor);
    if (chipId == UNKNOWN_SENSOR)
        return DRIVER_ERROR_BAD_ARGUMENT;
    if (answer)
        return kx51xx_command_with_answer(&device->chip, (uint8_t)chipId, id, payload, size);
    return kx51xx_send_logged(device, (uint8_t)chipId, id, payload, size);
}

int32_t kx51xx_poll(void* instance)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    uint8_t status = 0;
    const int32_t result =
        kx51xx_read_status_flags(&device->chip, device->chip.statusMask, &status);
    if (result != DRIVER_SUCCESS || status == 0)
        return result;
    return kx51xx_drain_flagged(&device->chip, status);
}

int32_t kx51xx_ping_sensor(void* instance, uint32_t sensor)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const int32_t status = sensor_command(instance, sensor, 14, 0, 0, 1);
    if (status != DRIVER_SUCCESS)
        return status;
    return device->chip.answer[0] ? DRIVER_SUCCESS : DRIVER_ERROR_UNSPECIFIED;
}

int32_t kx51xx_set_system_flag(void* instance, int32_t on)
{
    const uint8_t payload[2] = {on ? 1 : 0, 0};
    return kx51xx_send_logged((kx51xx_device*)instance, 0, 2, payload, 2);
}

int32_t kx51xx_enable_sensor(void* instance, uint32_t sensor, int32_t on)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const uint32_t type = sensor & SENSOR_ID_MASK;
    const int chipId = kx51xx_chip_id(device, sensor);
    if (chipId == UNKNOWN_SENSOR)
        return DRIVER_ERROR_BAD_ARGUMENT;
    const int32_t flag = on != 0;
    if (type == SENSOR_XTIMU && flag != device->xtimu)
    {
        /* The XTIMU needs the chip out of low power while it runs. */
        device->xtimu = flag;
        const int32_t status =
            flag ? kx51xx_lp_inhibit(&device->chip) : kx51xx_lp_release(&device->chip);
        if (status != DRIVER_SUCCESS)
            return status;
    }
    else if (type == SENSOR_HIGH_RATE_GYRO)
        device->highRateGyro = flag;
    return kx51xx_send_logged(device, (uint8_t)chipId, flag ? 1 : 0, 0, 0);
}

static int32_t u32_command(void* instance, uint32_t sensor, uint8_t id, uint32_t value)
{
    uint8_t payload[4];
    write_u32_le(value, payload);
    return sensor_command(instance, sensor, id, payload, 4, 0);
}

int32_t kx51xx_set_sensor_period_us(void* instance, uint32_t sensor, uint32_t period)
{
    const kx51xx_device* device = (kx51xx_device*)instance;
    return u32_command(instance, sensor, 5, device->fwInfo.major >= 5 ? period : period / 1000);
}

int32_t kx51xx_set_sensor_timeout(void* instance, uint32_t sensor, uint32_t value)
{
    return u32_command(instance, sensor, 3, value);
}

int32_t kx51xx_flush_sensor(void* instance, uint32_t sensor)
{
    return sensor_command(instance, sensor, 4, 0, 0, 0);
}

static int32_t fixed_command(void* instance, uint32_t sensor, uint8_t id, const float* values,
                             int count, int fractionBits)
{
    uint8_t payload[36];
    for (int i = 0; i < count; ++i)
        write_u32_le((uint32_t)hub_fixed_from_real(values[i], (double)(1u << fractionBits), 1),
                     payload + 4 * i);
    return sensor_command(instance, sensor, id, payload, (uint16_t)(4 * count), 0);
}

int32_t kx51xx_set_sensor_bias(void* instance, uint32_t sensor, const float bias[3])
{
    return fixed_command(instance, sensor, 8, bias, 3, 16);
}

int32_t kx51xx_set_sensor_mounting_matrix(void* instance, uint32_t sensor, const float matrix[9])
{
    return fixed_command(instance, sensor, 10, matrix, 9, 30);
}

int32_t kx51xx_get_sensor_bias(void* instance, uint32_t sensor, float bias[3])
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const int32_t status = sensor_command(instance, sensor, 9, 0, 0, 1);
    if (status == DRIVER_SUCCESS)
        memcpy(bias, device->chip.answer, 3 * sizeof(float));
    return status;
}

int32_t kx51xx_get_sensor_data(void* instance, uint32_t sensor, SensorEvent* event)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const int chipId = kx51xx_chip_id(device, sensor);
    if (chipId == UNKNOWN_SENSOR)
        return DRIVER_ERROR_BAD_ARGUMENT;
    kx51xx_chip* chip = &device->chip;
    int32_t status = kx51xx_command_with_answer(chip, (uint8_t)chipId, 12, 0, 0);
    if (status != DRIVER_SUCCESS)
        return status;
    kx51xx_frame frame;
    memset(&frame, 0, sizeof frame);
    frame.chipId = chip->answerChipId;
    frame.timestamp = chip->answerTimestamp;
    memcpy(frame.payload, chip->answer, chip->answerLength);
    frame.payloadLength = chip->answerLength;
    status = kx51xx_build_event(device, &frame, 0, event);
    event->status = 3;
    return status;
}

uint16_t kx51xx_setting_number(uint32_t setting)
{
    return (uint16_t)(setting >= 128 ? setting - 128 : setting);
}

/* The chip id for the block commands: an unknown sensor goes to id 255. */
static uint8_t block_chip_id(const kx51xx_device* device, uint32_t sensor)
{
    const int chipId = kx51xx_chip_id(device, sensor);
    return chipId == UNKNOWN_SENSOR ? 255 : (uint8_t)chipId;
}

int32_t kx51xx_write_block(kx51xx_device* device, uint8_t chipId, uint8_t setting, uint16_t address,
                           const uint8_t* bytes, uint32_t length)
{
    if (length > LARGEST_BLOCK)
        return DRIVER_ERROR_SIZE;
    uint8_t payload[4 + LARGEST_BLOCK];
    payload[0] = setting;
    hub_put_u16_le(payload + 1, address);
    payload[3] = (uint8_t)length;
    if (length > 0)
        memcpy(payload + 4, bytes, length);
    return kx51xx_send_logged(device, chipId, 17, payload, (uint16_t)(4 + length));
}

int32_t kx51xx_read_block(kx51xx_device* device, uint8_t chipId, uint8_t setting, uint16_t address,
                          uint8_t* out, uint32_t maximum)
{
    uint8_t payload[4] = {setting, 0, 0, (uint8_t)(maximum > 255 ? 255 : maximum)};
    hub_put_u16_le(payload + 1, address);
    const int32_t status = kx51xx_command_with_answer(&device->chip, chipId, 18, payload, 4);
    if (status != DRIVER_SUCCESS)
        return status;
    /* The length byte, within what the answer holds behind its header. */
    const uint32_t held = device->chip.answerLength > 4 ? device->chip.answerLength - 4u : 0;
    uint32_t length = device->chip.answer[3];
    if (length > LARGEST_BLOCK)
        length = LARGEST_BLOCK;
    if (length > maximum)
        length = maximum;
    if (length > held)
        length = held;
    memcpy(out, device->chip.answer + 4, length);
    return (int32_t)length;
}

int32_t kx51xx_set_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                 const void* value, uint16_t size)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    const uint8_t chipId = block_chip_id(device, sensor);
    if (setting == 6)
        return kx51xx_send_logged(device, chipId, 15, 0, 0);
    return kx51xx_write_block(device, chipId, (uint8_t)kx51xx_setting_number((uint32_t)setting), 0,
                              (const uint8_t*)value, size);
}

int32_t kx51xx_get_sensor_config(void* instance, uint32_t sensor, int32_t setting, void* buffer,
                                 uint16_t size)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    if (size < 2)
        return DRIVER_ERROR_SIZE;
    return kx51xx_read_block(device, block_chip_id(device, sensor),
                             (uint8_t)kx51xx_setting_number((uint32_t)setting), 0, (uint8_t*)buffer,
                             size);
}

int32_t kx51xx_write_register_block(void* instance, uint32_t sensor, uint16_t address,
                                    const uint8_t* bytes, uint32_t length)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    return kx51xx_write_block(device, block_chip_id(device, sensor), 0, address, bytes, length);
}

int32_t kx51xx_read_register_block(void* instance, uint32_t sensor, uint16_t address,
                                   uint8_t* bytes, uint32_t length)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    if (length > LARGEST_BLOCK)
        return DRIVER_ERROR_SIZE;
    const int32_t status =
        kx51xx_read_block(device, block_chip_id(device, sensor), 0, address, bytes, length);
    if (status < 0)
        return status;
    /* What the answer did not carry reads as zeros. */
    memset(bytes + status, 0, length - (uint32_t)status);
    return DRIVER_SUCCESS;
}

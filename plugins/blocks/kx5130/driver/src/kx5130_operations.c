/* The KX5130's operation table and the operations in which it differs from
 * the rest of the family: its boot, its self-test and the layout of its
 * configuration commands. */
#include "Hub/kx5130.h"

#include "Hub/driver_status.h"
#include "Hub/kx51xx_protocol.h"

#define STEP_COUNTER_INDEX 19
#define SETTING_RESET 6
#define LARGEST_CONFIG 60u

const device_ops kx51xx_kx5130_ops = {
    .whoami = kx51xx_whoami,
    .reset = kx51xx_reset,
    .setup = kx51xx_kx5130_setup,
    .cleanup = kx51xx_cleanup,
    .load = kx51xx_kx5130_load,
    .poll = kx51xx_poll,
    .self_test = kx51xx_kx5130_self_test,
    .get_fw_info = kx51xx_get_fw_info,
    .ping_sensor = kx51xx_ping_sensor,
    .set_system_flag = kx51xx_set_system_flag,
    .enable_sensor = kx51xx_enable_sensor,
    .set_sensor_period_us = kx51xx_set_sensor_period_us,
    .set_sensor_timeout = kx51xx_set_sensor_timeout,
    .flush_sensor = kx51xx_flush_sensor,
    .set_sensor_bias = kx51xx_set_sensor_bias,
    .get_sensor_bias = kx51xx_get_sensor_bias,
    .set_sensor_mounting_matrix = kx51xx_set_sensor_mounting_matrix,
    .get_sensor_data = kx51xx_get_sensor_data,
    .set_sensor_config = kx51xx_kx5130_set_sensor_config,
    .get_sensor_config = kx51xx_kx5130_get_sensor_config,
    /* The family's register block is this chip's raw setting. */
    .write_register_block = kx51xx_write_register_block,
    .read_register_block = kx51xx_kx5130_get_sensor_raw_config,
};

int32_t kx51xx_kx5130_setup(void* instance)
{
    return kx51xx_setup_chip(instance, 0);
}

int32_t kx51xx_kx5130_self_test(void* instance, uint32_t sensor)
{
    return kx51xx_run_self_test(instance, sensor, 0);
}

/* The configuration commands of an unknown sensor go to index 255. */
static uint8_t config_index(const kx51xx_device* device, uint32_t sensor)
{
    const int index = kx51xx_chip_id(device, sensor);
    return index < 0 ? KX51XX_NO_SENSOR : (uint8_t)index;
}

int32_t kx51xx_kx5130_set_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                        const void* value, uint16_t size)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    /* A setting is never sent to every sensor at once. */
    const int index = kx51xx_chip_id(device, sensor);
    if (index < 0)
        return DRIVER_ERROR_BAD_ARGUMENT;
    if (index == STEP_COUNTER_INDEX && setting == SETTING_RESET)
        return kx51xx_send_logged(device, (uint8_t)index, 15, 0, 0);
    return kx51xx_write_block(device, (uint8_t)index, 0, kx51xx_setting_number((uint32_t)setting),
                              (const uint8_t*)value, size);
}

int32_t kx51xx_kx5130_get_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                        void* buffer, uint16_t size)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    if (size < 2)
        return DRIVER_ERROR_SIZE;
    return kx51xx_read_block(device, config_index(device, sensor), 0,
                             kx51xx_setting_number((uint32_t)setting), (uint8_t*)buffer, size);
}

int32_t kx51xx_kx5130_get_sensor_raw_config(void* instance, uint32_t sensor, uint16_t setting,
                                            uint8_t* bytes, uint32_t length)
{
    kx51xx_device* device = (kx51xx_device*)instance;
    if (length > LARGEST_CONFIG)
        return DRIVER_ERROR_SIZE;
    /* Only what the answer carries is copied; the rest of the buffer is
     * left as it was. */
    return kx51xx_read_block(device, config_index(device, sensor), 0, setting, bytes, length);
}

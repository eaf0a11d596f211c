/* The contract between a device client and the driver of one sensor hub: a
 * table of 22 operations on an opaque instance, and the callback through
 * which the device delivers decoded sensor events. Every operation returns a
 * driver status (Hub/driver_status.h): 0 or positive for success; a caller
 * treats a null entry as DRIVER_ERROR_NOT_IMPLEMENTED. */
#ifndef HUB_DEVICE_IF_H
#define HUB_DEVICE_IF_H

#include "Hub/sensor_types.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* Firmware version of the chip, as get_fw_info reports it. */
    typedef struct kx51xx_fw_info
    {
        uint8_t major;
        uint8_t minor;
        uint8_t patch;
        char suffix[16]; /* zero-filled, at most 8 used, always terminated */
        uint32_t infoWord;
    } kx51xx_fw_info;

    /* Called from inside poll with one event, valid only during the call. */
    typedef struct device_event_cb
    {
        void (*function)(const SensorEvent* event, void* user);
        void* user;
    } device_event_cb;

/* Setting ids of set_sensor_config. */
#define DEVICE_SETTING_MOUNTING_MATRIX 1
#define DEVICE_SETTING_GAIN_MATRIX 2
#define DEVICE_SETTING_FSR 5
#define DEVICE_SETTING_RESET 6
#define DEVICE_SETTING_POWER_MODE 7

    /* "sensor" is a sensor type: id in bits 0-30, bit 31 the wake-up flag. */
    typedef struct device_ops
    {
        int32_t (*whoami)(void* instance, uint8_t* identity);
        int32_t (*reset)(void* instance);
        int32_t (*setup)(void* instance);
        int32_t (*cleanup)(void* instance);
        int32_t (*load)(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                        int32_t verify, int32_t force);
        int32_t (*poll)(void* instance);
        int32_t (*self_test)(void* instance, uint32_t sensor);
        int32_t (*get_fw_info)(void* instance, kx51xx_fw_info* info);
        int32_t (*ping_sensor)(void* instance, uint32_t sensor);
        int32_t (*set_system_flag)(void* instance, int32_t on);
        int32_t (*enable_sensor)(void* instance, uint32_t sensor, int32_t enable);
        int32_t (*set_sensor_period_us)(void* instance, uint32_t sensor, uint32_t period);
        int32_t (*set_sensor_timeout)(void* instance, uint32_t sensor, uint32_t timeout);
        int32_t (*flush_sensor)(void* instance, uint32_t sensor);
        int32_t (*set_sensor_bias)(void* instance, uint32_t sensor, const float bias[3]);
        int32_t (*get_sensor_bias)(void* instance, uint32_t sensor, float bias[3]);
        int32_t (*set_sensor_mounting_matrix)(void* instance, uint32_t sensor,
                                              const float matrix[9]);
        int32_t (*get_sensor_data)(void* instance, uint32_t sensor, SensorEvent* event);
        int32_t (*set_sensor_config)(void* instance, uint32_t sensor, int32_t setting,
                                     const void* value, uint16_t size);
        int32_t (*get_sensor_config)(void* instance, uint32_t sensor, int32_t setting, void* value,
                                     uint16_t size);
        int32_t (*write_register_block)(void* instance, uint32_t sensor, uint16_t address,
                                        const uint8_t* bytes, uint32_t length);
        int32_t (*read_register_block)(void* instance, uint32_t sensor, uint16_t address,
                                       uint8_t* bytes, uint32_t length);
    } device_ops;

    typedef struct device_if
    {
        void* instance; /* passed back as the first argument of every operation */
        const device_ops* ops;
        device_event_cb* callback;
    } device_if;

#ifdef __cplusplus
}
#endif

#endif

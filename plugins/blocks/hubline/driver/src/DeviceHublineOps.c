/* Hubline host driver: the operations of the device table with the init that
 * puts it in, and the sensor event record built from a decoded event. */
#include "Hubline/DeviceHubline.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"

#include <stdio.h>
#include <string.h>

#define TWO_16 HUB_Q16_ONE
#define TWO_30 HUB_Q30_ONE

static int32_t toFixed(float value, double scale)
{
    return hub_fixed_from_real(value, scale, 1);
}

/* The exchange's status when it failed, else the hub's result. */
static int32_t exchange(void* instance, uint32_t sensor, uint8_t id, int32_t value,
                        int32_t timeoutMs)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    DynProCommandArgs args;
    int32_t rc;
    memset(&args, 0, sizeof(args));
    args.value = value;
    rc = DeviceHubline_sendCommand(driver, (int32_t)sensor, id, &args, timeoutMs);
    return rc != 0 ? rc : driver->responseValue;
}

int32_t DeviceHubline_queryFlowControl(DeviceHubline* driver)
{
    return exchange(driver, 0, DYNPRO_CMD_LINK_QUERY, 4, DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_whoami(void* instance, uint8_t* identity)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    DynProCommandArgs args;
    int32_t rc;
    memset(&args, 0, sizeof(args));
    rc = DeviceHubline_sendCommand(driver, 0, DYNPRO_CMD_WHOAMI, &args, DEVICE_HUBLINE_TIMEOUT_MS);
    if (rc == 0 && identity != NULL)
        *identity = (uint8_t)driver->responseValue;
    return rc;
}

int32_t DeviceHubline_reset(void* instance)
{
    return exchange(instance, 0, DYNPRO_CMD_RESET, 0, DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_setup(void* instance)
{
    return exchange(instance, 0, DYNPRO_CMD_SETUP, 0, DEVICE_HUBLINE_LONG_TIMEOUT_MS);
}

int32_t DeviceHubline_cleanup(void* instance)
{
    return exchange(instance, 0, DYNPRO_CMD_CLEANUP, 0, DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_selfTest(void* instance, uint32_t sensor)
{
    return exchange(instance, sensor, DYNPRO_CMD_SELF_TEST, 0, DEVICE_HUBLINE_LONG_TIMEOUT_MS);
}

int32_t DeviceHubline_getFwInfo(void* instance, kx51xx_fw_info* info)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    DynProCommandArgs args;
    char text[16];
    char suffix[16];
    int major = 0, minor = 0, patch = 0;
    int fields;
    int32_t rc;
    memset(info, 0, sizeof(*info));
    memset(&args, 0, sizeof(args));
    rc = DeviceHubline_sendCommand(driver, 0, DYNPRO_CMD_FW_INFO, &args, DEVICE_HUBLINE_TIMEOUT_MS);
    if (rc != 0)
        return rc;
    memcpy(text, driver->fwText, sizeof(text));
    text[15] = 0;
    suffix[0] = 0;
    /* Into ints and a bounded suffix first: the record holds bytes. */
    fields = sscanf(text, "%d.%d.%d%15s", &major, &minor, &patch, suffix);
    if (fields == 3 || fields == 4)
    {
        info->major = (uint8_t)major;
        info->minor = (uint8_t)minor;
        info->patch = (uint8_t)patch;
        memcpy(info->suffix, suffix, sizeof(info->suffix));
        info->suffix[sizeof(info->suffix) - 1] = 0;
        info->infoWord = 0;
    }
    return 0;
}

int32_t DeviceHubline_pingSensor(void* instance, uint32_t sensor)
{
    return exchange(instance, sensor, DYNPRO_CMD_PING, 0, DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_enableSensor(void* instance, uint32_t sensor, int32_t enable)
{
    return exchange(instance, sensor, enable != 0 ? DYNPRO_CMD_START : DYNPRO_CMD_STOP, 0,
                    DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_setSensorPeriodUs(void* instance, uint32_t sensor, uint32_t period)
{
    return exchange(instance, sensor, DYNPRO_CMD_PERIOD, (int32_t)period,
                    DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_command28(void* instance, uint32_t sensor, uint32_t value)
{
    return exchange(instance, sensor, DYNPRO_CMD_28, (int32_t)value, DEVICE_HUBLINE_TIMEOUT_MS);
}

int32_t DeviceHubline_command29(void* instance, uint32_t sensor)
{
    return exchange(instance, sensor, DYNPRO_CMD_29, 0, DEVICE_HUBLINE_TIMEOUT_MS);
}

static int32_t sendConfig(DeviceHubline* driver, uint32_t sensor, DynProCommandArgs* args)
{
    int32_t rc = DeviceHubline_sendCommand(driver, (int32_t)sensor, DYNPRO_CMD_SET_CONFIG, args,
                                           DEVICE_HUBLINE_TIMEOUT_MS);
    return rc != 0 ? rc : driver->responseValue;
}

int32_t DeviceHubline_setSensorBias(void* instance, uint32_t sensor, const float bias[3])
{
    DynProCommandArgs args;
    int i;
    memset(&args, 0, sizeof(args));
    args.value = DYNPRO_CONFIG_BIAS;
    args.length = 12;
    for (i = 0; i < 3; ++i)
        args.data.fixed[i] = toFixed(bias[i], TWO_16);
    return sendConfig((DeviceHubline*)instance, sensor, &args);
}

int32_t DeviceHubline_setSensorMountingMatrix(void* instance, uint32_t sensor,
                                              const float matrix[9])
{
    DynProCommandArgs args;
    int i;
    memset(&args, 0, sizeof(args));
    args.value = DYNPRO_CONFIG_MATRIX;
    args.length = 36;
    for (i = 0; i < 9; ++i)
        args.data.fixed[i] = toFixed(matrix[i], TWO_30);
    return sendConfig((DeviceHubline*)instance, sensor, &args);
}

int32_t DeviceHubline_setSensorConfig(void* instance, uint32_t sensor, int32_t type,
                                      const void* data, uint16_t length)
{
    DynProCommandArgs args;
    /* Refused rather than sent as zeros: the hub would take them as the setting. */
    if (length > DYNPRO_CONFIG_DATA_SIZE || (length > 0 && data == NULL))
        return DRIVER_ERROR_SIZE;
    memset(&args, 0, sizeof(args));
    args.value = type;
    args.length = length;
    if (length > 0)
        memcpy(args.data.bytes, data, length);
    return sendConfig((DeviceHubline*)instance, sensor, &args);
}

/* Command 36; -1 for a failed exchange or a refusal, else 0. */
static int32_t readConfig(DeviceHubline* driver, uint32_t sensor, int32_t type)
{
    DynProCommandArgs args;
    int32_t rc;
    memset(&args, 0, sizeof(args));
    args.value = type;
    rc = DeviceHubline_sendCommand(driver, (int32_t)sensor, DYNPRO_CMD_GET_CONFIG, &args,
                                   DEVICE_HUBLINE_TIMEOUT_MS);
    return rc != 0 || driver->responseValue == -1 ? -1 : 0;
}

int32_t DeviceHubline_getSensorBias(void* instance, uint32_t sensor, float bias[3])
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    int32_t values[3] = {0, 0, 0};
    int i;
    if (readConfig(driver, sensor, DYNPRO_CONFIG_BIAS) < 0)
        return -1;
    if (driver->configLength > sizeof(values))
        return DRIVER_ERROR_SIZE;
    memcpy(values, driver->configData, driver->configLength);
    for (i = 0; i < 3; ++i)
        bias[i] = (float)(values[i] / TWO_16);
    return driver->configLength;
}

int32_t DeviceHubline_getSensorConfig(void* instance, uint32_t sensor, int32_t type, void* buffer,
                                      uint16_t capacity)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    if (readConfig(driver, sensor, type) < 0)
        return -1;
    if (type == DYNPRO_CONFIG_MATRIX)
    {
        uint8_t* out = (uint8_t*)buffer;
        int32_t value;
        float element;
        int i;
        if (capacity < 36)
            return DRIVER_ERROR_SIZE;
        if (driver->configLength < 36)
            return DRIVER_ERROR_TRANSPORT;
        for (i = 0; i < 9; ++i)
        {
            memcpy(&value, driver->configData + 4 * i, sizeof(value));
            element = (float)(value / TWO_30);
            memcpy(out + 4 * i, &element, sizeof(element));
        }
        return driver->configLength;
    }
    if (driver->configLength > capacity)
        return DRIVER_ERROR_SIZE;
    memcpy(buffer, driver->configData, driver->configLength);
    return driver->configLength;
}

int32_t DeviceHubline_getSensorData(void* instance, uint32_t sensor, SensorEvent* event)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    int32_t rc = exchange(driver, sensor, DYNPRO_CMD_GET_DATA, 0, DEVICE_HUBLINE_TIMEOUT_MS);
    memcpy(event, &driver->dataEvent, sizeof(*event));
    return rc;
}

const device_ops DeviceHubline_ops = {
    DeviceHubline_whoami,
    DeviceHubline_reset,
    DeviceHubline_setup,
    DeviceHubline_cleanup,
    NULL,
    DeviceHubline_poll,
    DeviceHubline_selfTest,
    DeviceHubline_getFwInfo,
    DeviceHubline_pingSensor,
    NULL,
    DeviceHubline_enableSensor,
    DeviceHubline_setSensorPeriodUs,
    DeviceHubline_command28,
    DeviceHubline_command29,
    DeviceHubline_setSensorBias,
    DeviceHubline_getSensorBias,
    DeviceHubline_setSensorMountingMatrix,
    DeviceHubline_getSensorData,
    DeviceHubline_setSensorConfig,
    DeviceHubline_getSensorConfig,
    NULL,
    NULL,
};

void DeviceHubline_init(DeviceHubline* driver, const device_event_cb* sink,
                        const DeviceHubline_link* link, void* user)
{
    DeviceHubline_initLine(driver, sink, link, user);
    driver->header.ops = &DeviceHubline_ops;
}

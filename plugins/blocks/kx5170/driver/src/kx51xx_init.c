/* Creation of a driver record for a KX5170 and the driver's operation
 * table. Entries the driver does not have yet are null. */
#include "kx51xx_internal.h"

#include "Hub/driver_status.h"

#include <string.h>

static const device_ops kx51xxOps = {
    .whoami = kx51xx_whoami,
    .reset = kx51xx_reset,
    .setup = kx51xx_setup,
    .cleanup = kx51xx_cleanup,
    .load = kx51xx_load,
    .poll = kx51xx_poll,
    .self_test = kx51xx_self_test,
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
    .set_sensor_config = kx51xx_set_sensor_config,
    .get_sensor_config = kx51xx_get_sensor_config,
    .write_register_block = kx51xx_write_register_block,
    .read_register_block = kx51xx_read_register_block,
};

/* Chip sensor id -> sensor type of the catalogue. */
static void fill_sensor_map(kx51xx_device* device)
{
    /* The whole map starts as "no sensor", so ids that no later step sets, such as 26 to 30 and 41
       to 55, stay unmapped. */
    memset(device->sensorMap, KX51XX_NO_SENSOR, sizeof device->sensorMap);
    for (uint8_t id = 0; id <= 25; ++id)
        device->sensorMap[id] = id;
    /* Pairs of chip id and catalogue type: chip id 31 becomes type 26, while 34 and 35 trade
       places. */
    static const uint8_t upper[][2] = {{31, 26}, {32, 38}, {33, 32}, {34, 35}, {35, 34},
                                       {36, 30}, {37, 33}, {38, 31}, {39, 28}, {40, 61}};
    for (size_t i = 0; i < sizeof upper / sizeof upper[0]; ++i)
        device->sensorMap[upper[i][0]] = upper[i][1];
    /* The top block is shifted down by 7, so 56 becomes 49 and 63 becomes 56. */
    for (uint8_t id = 56; id <= 63; ++id)
        device->sensorMap[id] = (uint8_t)(id - 7);
}

/* Fills memory only and makes no bus transfer. serif is read unchecked and the members used are
   copied out of it, while buffer and callback are kept as pointers and must outlive the record. */
int32_t kx51xx_init_kx5170(kx51xx_device* device, const host_serif* serif,
                           device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                           int32_t debug)
{
    /* Has to come first, since it wipes whatever the record held; fields not set below stay zero. */
    memset(device, 0, sizeof *device);
    device->device.instance = device;
    device->device.ops = &kx51xxOps;
    device->device.callback = callback;

    kx51xx_chip* chip = &device->chip;
    chip->variant = 1;
    chip->context = serif->context;
    chip->read = serif->read;
    chip->write = serif->write;
    chip->maxReadSize = serif->maxReadSize;
    chip->maxWriteSize = serif->maxWriteSize;
    /* Bus type 2 means SPI; any other value counts as not SPI. */
    chip->spi = serif->busType == 2;
    chip->statusMask = 5;
    chip->buffer = buffer;
    chip->bufferSize = bufferSize;
    chip->eventFunction = kx51xx_frame_to_event;
    /* The chip part points back to the record, as instance does, so the record must stay at this
       address after the call. */
    chip->eventUser = device;
    chip->bankCache = 255;
    chip->fifoCache = 255;
    /* memset puts the 7 into each byte, so this relies on elements one byte wide. The index is the
       chip id minus 32: id 36 uses slot 4. */
    memset(chip->packetCounts, 7, sizeof chip->packetCounts);
    chip->packetCounts[36 - 32] = 2;
    static const uint8_t singles[] = {33, 34, 35, 37, 40};
    for (size_t i = 0; i < sizeof singles; ++i)
        chip->packetCounts[singles[i] - 32] = 1;

    device->clock = 1;
    device->debug = debug;
    fill_sensor_map(device);
    device->chipDecoder = kx51xx_kx5170_decoder;
    return DRIVER_SUCCESS;
}

/* Creation of a driver record for a chip of the family, and the driver's
 * operation table. Entries the driver does not have yet are null. */
#include "Hub/kx51xx_protocol.h"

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

int32_t kx51xx_init_variant(kx51xx_device* device, const kx51xx_variant* variant,
                            const host_serif* serif, device_event_cb* callback, uint8_t* buffer,
                            uint32_t bufferSize, int32_t debug)
{
    memset(device, 0, sizeof *device);
    device->device.instance = device;
    device->device.ops = variant->operations ? variant->operations : &kx51xxOps;
    device->device.callback = callback;

    kx51xx_chip* chip = &device->chip;
    chip->variant = variant->number;
    chip->context = serif->context;
    chip->read = serif->read;
    chip->write = serif->write;
    chip->maxReadSize = serif->maxReadSize;
    chip->maxWriteSize = serif->maxWriteSize;
    chip->spi = serif->busType == 2;
    chip->statusMask = variant->statusMask;
    chip->buffer = buffer;
    chip->bufferSize = bufferSize;
    chip->eventFunction = kx51xx_frame_to_event;
    chip->eventUser = device;
    chip->bankCache = 255;
    chip->fifoCache = 255;
    memcpy(chip->packetCounts, variant->dataPackets, sizeof chip->packetCounts);

    device->clock = 1;
    device->debug = debug;
    memcpy(device->sensorMap, variant->sensorMap, sizeof device->sensorMap);
    device->chipDecoder = variant->decoder;
    return DRIVER_SUCCESS;
}

int32_t kx51xx_init_kx5170(kx51xx_device* device, const host_serif* serif,
                           device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                           int32_t debug)
{
    return kx51xx_init_variant(device, &kx51xx_kx5170_variant, serif, callback, buffer, bufferSize,
                               debug);
}

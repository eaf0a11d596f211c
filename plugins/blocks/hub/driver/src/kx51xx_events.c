/* Sensor events from data frames: the generic decoder of chip ids 0 to 31
 * and the frame-to-event handler. */
#include "Hub/kx51xx_protocol.h"

#include "Hub/byte_order.h"
#include "Hub/driver_status.h"

#include <string.h>

static int32_t s24_at(const uint8_t* bytes)
{
    uint32_t value = (uint32_t)bytes[0] | (uint32_t)bytes[1] << 8 | (uint32_t)bytes[2] << 16;
    if (value & 0x800000u)
        value |= 0xFF000000u;
    return (int32_t)value;
}

/* Three s16 scaled into floats at 0, 4 and 8. */
static void vector3(SensorEvent* event, const uint8_t* payload, double scale)
{
    for (int i = 0; i < 3; ++i)
        hub_put_f32_le(event->payload + 4 * i, (float)(hub_get_i16_le(payload + 2 * i) * scale));
}

/* The family's generic chip ids: 0 to 25 are the sensor types themselves,
 * 31 is the activity classifier's. */
static SensorLayout generic_layout(uint8_t chipId)
{
    if (chipId <= 25)
        return sensor_type_layout(chipId);
    return chipId == 31 ? sensor_type_layout(26) : SENSOR_LAYOUT_NONE;
}

int32_t kx51xx_generic_decoder(uint8_t chipId, uint8_t accuracy, const uint8_t* payload,
                               uint16_t length, SensorEvent* event)
{
    (void)length; /* a complete frame always holds the bytes read below */
    switch (generic_layout(chipId))
    {
    case SENSOR_LAYOUT_RESERVED:
        return 1;
    case SENSOR_LAYOUT_ACCELERATION:
        vector3(event, payload, 1.0 / 2048);
        event->payload[24] = accuracy;
        return 1;
    case SENSOR_LAYOUT_VECTOR3_BIAS:
        vector3(event, payload, 1.0 / 16);
        event->payload[24] = accuracy;
        return 1;
    case SENSOR_LAYOUT_ORIENTATION:
        vector3(event, payload, 1.0 / 64);
        event->payload[12] = accuracy;
        return 1;
    case SENSOR_LAYOUT_WORD:
        memcpy(event->payload, payload, 4);
        return 1;
    case SENSOR_LAYOUT_TEMPERATURE:
    case SENSOR_LAYOUT_AMBIENT_TEMPERATURE:
        hub_put_f32_le(event->payload, (float)(hub_get_u16_le(payload) / 256.0));
        return 1;
    case SENSOR_LAYOUT_PROXIMITY:
        hub_put_u32_le(event->payload, hub_get_u16_le(payload));
        return 1;
    case SENSOR_LAYOUT_ROTATION:
    case SENSOR_LAYOUT_GAME_ROTATION:
    {
        const double scale = 1.0 / (1 << 22);
        hub_put_f32_le(event->payload, (float)(s24_at(payload + 9) * scale));
        for (int i = 0; i < 3; ++i)
            hub_put_f32_le(event->payload + 4 + 4 * i, (float)(s24_at(payload + 3 * i) * scale));
        hub_put_f32_le(event->payload + 16, (float)(hub_get_i16_le(payload + 12) / 64.0));
        event->payload[20] = accuracy;
        return 1;
    }
    case SENSOR_LAYOUT_HUMIDITY:
        hub_put_f32_le(event->payload, (float)(hub_get_u16_le(payload) / 512.0));
        return 1;
    case SENSOR_LAYOUT_UNCALIBRATED:
        vector3(event, payload, 1.0 / 16);
        for (int i = 0; i < 3; ++i)
            hub_put_f32_le(event->payload + 12 + 4 * i,
                           (float)(hub_get_i16_le(payload + 6 + 2 * i) / 16.0));
        event->payload[24] = accuracy;
        return 1;
    case SENSOR_LAYOUT_TRIGGER:
    case SENSOR_LAYOUT_GESTURE:
        hub_put_u32_le(event->payload, 1);
        return 1;
    case SENSOR_LAYOUT_STEP_COUNTER:
    {
        const uint64_t value = hub_get_u32_le(payload);
        memcpy(event->payload, &value, sizeof value);
        return 1;
    }
    case SENSOR_LAYOUT_HEART_RATE:
        hub_put_f32_le(event->payload, (float)(hub_get_u16_le(payload) / 128.0));
        return 1;
    case SENSOR_LAYOUT_ACTIVITY:
    {
        int32_t value = payload[0] & 0x7F;
        if (payload[0] & 0x80)
            value = -value;
        memcpy(event->payload, &value, sizeof value);
        return 1;
    }
    default:
        return 0;
    }
}

uint32_t kx51xx_sensor_type(const kx51xx_device* device, uint8_t chipId)
{
    const uint8_t id = chipId & (uint8_t)~KX51XX_WAKE_UP_FLAG;
    if (id >= 64 || device->sensorMap[id] == KX51XX_NO_SENSOR)
        return 0xFFFFFFFFu;
    return device->sensorMap[id] | ((chipId & KX51XX_WAKE_UP_FLAG) ? SENSOR_WAKE_UP_FLAG : 0u);
}

int32_t kx51xx_build_event(const kx51xx_device* device, const kx51xx_frame* frame, uint8_t accuracy,
                           SensorEvent* event)
{
    memset(event, 0, sizeof *event);
    const uint8_t id = frame->chipId & (uint8_t)~KX51XX_WAKE_UP_FLAG;
    /* Wake-up forms decode as their plain ids; the type keeps the flag. */
    int decoded =
        device->chipDecoder && device->chipDecoder(id, frame->payload, frame->payloadLength, event);
    if (!decoded)
        decoded = kx51xx_generic_decoder(id, accuracy, frame->payload, frame->payloadLength, event);
    if (!decoded)
    {
        driver_print_message(DRIVER_LOG_WARNING,
                             "Unexpected data frame received for sensor id %d. Ignored.", id);
        return DRIVER_ERROR_UNSPECIFIED;
    }
    event->sensorType = kx51xx_sensor_type(device, frame->chipId);
    event->timestamp = (uint64_t)frame->timestamp * device->clock / 1000u;
    return DRIVER_SUCCESS;
}

void kx51xx_frame_to_event(void* user, const kx51xx_frame* frame)
{
    kx51xx_device* device = (kx51xx_device*)user;
    SensorEvent event;
    if (frame->commandOrStatus == 0)
    {
        if (kx51xx_build_event(device, frame, frame->accuracy, &event) != DRIVER_SUCCESS)
            return;
    }
    else
    {
        /* Status 1 and 2 are not decoded: the payload stays zero. */
        memset(&event, 0, sizeof event);
        event.sensorType = kx51xx_sensor_type(device, frame->chipId);
        event.timestamp = (uint64_t)frame->timestamp * device->clock / 1000u;
    }
    event.status = frame->commandOrStatus;
    device_event_cb* callback = device->device.callback;
    if (callback && callback->function)
        callback->function(&event, callback->user);
}

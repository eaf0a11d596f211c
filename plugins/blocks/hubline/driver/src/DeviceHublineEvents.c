/* The sensor event record of a decoded Hubline event. */
#include "Hubline/DeviceHubline.h"

#include "Hub/byte_order.h"

#include <string.h>

void DeviceHubline_toSensorEvent(const DynProEvent* decoded, SensorEvent* event)
{
    const double q16 = HUB_Q16_ONE;
    const double q30 = HUB_Q30_ONE;
    uint8_t* out = event->payload;
    memset(event, 0, sizeof(*event));
    event->sensorType = decoded->sensorType;
    event->status = decoded->status;
    event->timestamp = decoded->timestamp;
#ifdef HUBLINE_HBX4090
    /* The older build's records of these carry only the header. */
    switch (sensor_type_layout(decoded->sensorType))
    {
    case SENSOR_LAYOUT_TEMPERATURE:
    case SENSOR_LAYOUT_EIS:
    case SENSOR_LAYOUT_OIS:
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
    case SENSOR_LAYOUT_WOM:
    case SENSOR_LAYOUT_OIS_1:
        return;
    default:
        break;
    }
#endif
    switch (sensor_type_layout(decoded->sensorType))
    {
    case SENSOR_LAYOUT_ACCELERATION:
    case SENSOR_LAYOUT_VECTOR3_BIAS:
        hub_put_reals(out, decoded->data, 3, q16);
        out[24] = (uint8_t)decoded->accuracy;
        break;
    case SENSOR_LAYOUT_ORIENTATION:
        hub_put_reals(out, decoded->data, 3, q16);
        out[12] = (uint8_t)decoded->accuracy;
        break;
    case SENSOR_LAYOUT_UNCALIBRATED:
        hub_put_reals(out, decoded->data, 6, q16);
        out[24] = (uint8_t)decoded->accuracy;
        break;
    case SENSOR_LAYOUT_EIS:
        hub_put_reals(out, decoded->data, 6, q16);
        memcpy(out + 24, &decoded->accuracy, sizeof(decoded->accuracy));
        break;
    case SENSOR_LAYOUT_TEMPERATURE:
        hub_put_reals(out, decoded->data, 1, q16);
        break;
    case SENSOR_LAYOUT_GAME_ROTATION:
        hub_put_reals(out, decoded->data, 4, q30);
        out[20] = (uint8_t)decoded->accuracy;
        break;
    case SENSOR_LAYOUT_ROTATION:
        hub_put_reals(out, decoded->data, 4, q30);
        hub_put_reals(out + 16, decoded->data + 4, 1, q16);
        out[20] = (uint8_t)decoded->accuracy;
        break;
    case SENSOR_LAYOUT_OIS:
    case SENSOR_LAYOUT_RAW_VECTOR3:
    case SENSOR_LAYOUT_OIS_1:
        memcpy(out, decoded->data, 3 * sizeof(int32_t));
        break;
    case SENSOR_LAYOUT_WORD:
    case SENSOR_LAYOUT_RAW_TEMPERATURE:
    case SENSOR_LAYOUT_PROXIMITY:
    case SENSOR_LAYOUT_TRIGGER:
    case SENSOR_LAYOUT_ACTIVITY:
    case SENSOR_LAYOUT_WOM:
        memcpy(out, decoded->data, sizeof(int32_t));
        break;
    case SENSOR_LAYOUT_STEP_COUNTER:
    {
        uint64_t count = (uint32_t)decoded->data[0];
        memcpy(out, &count, sizeof(count));
        break;
    }
    case SENSOR_LAYOUT_CUSTOM:
        memcpy(out, decoded->raw, decoded->rawLength);
        break;
    default:
        break;
    }
}

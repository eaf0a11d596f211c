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
    switch (decoded->sensorType)
    {
    case 7:
    case 30:
    case 31:
    case 35:
    case 57:
    case 66:
        return;
    default:
        break;
    }
#endif
    switch (decoded->sensorType)
    {
    case 1:
    case 2:
    case 4:
    case 9:
    case 10:
        hub_put_reals(out, decoded->data, 3, q16);
        out[24] = (uint8_t)decoded->accuracy;
        break;
    case 3:
        hub_put_reals(out, decoded->data, 3, q16);
        out[12] = (uint8_t)decoded->accuracy;
        break;
    case 14:
    case 16:
        hub_put_reals(out, decoded->data, 6, q16);
        out[24] = (uint8_t)decoded->accuracy;
        break;
    case 30:
        hub_put_reals(out, decoded->data, 6, q16);
        memcpy(out + 24, &decoded->accuracy, sizeof(decoded->accuracy));
        break;
    case 7:
        hub_put_reals(out, decoded->data, 1, q16);
        break;
    case 15:
        hub_put_reals(out, decoded->data, 4, q30);
        out[20] = (uint8_t)decoded->accuracy;
        break;
    case 11:
    case 20:
        hub_put_reals(out, decoded->data, 4, q30);
        hub_put_reals(out + 16, decoded->data + 4, 1, q16);
        out[20] = (uint8_t)decoded->accuracy;
        break;
    case 31:
    case 32:
    case 33:
    case 34:
    case 66:
        memcpy(out, decoded->data, 3 * sizeof(int32_t));
        break;
    case 5:
    case 6:
    case 35:
    case 8:
    case 17:
    case 18:
    case 22:
    case 25:
    case 26:
    case 57:
        memcpy(out, decoded->data, sizeof(int32_t));
        break;
    case 19:
    {
        uint64_t count = (uint32_t)decoded->data[0];
        memcpy(out, &count, sizeof(count));
        break;
    }
    case 49:
    case 50:
    case 51:
    case 52:
    case 53:
    case 54:
    case 55:
    case 56:
        memcpy(out, decoded->raw, decoded->rawLength);
        break;
    default:
        break;
    }
}

/* Sensor types of the hub and the decoded sensor event, shared by the C
 * driver and the C++ blocks. A type is the sensor id in bits 0-30 and the
 * wake-up flag in bit 31. */
#ifndef HUB_SENSOR_TYPES_H
#define HUB_SENSOR_TYPES_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define SENSOR_ID_MASK 0x7FFFFFFFu
#define SENSOR_WAKE_UP_FLAG 0x80000000u
#define SENSOR_PAYLOAD_SIZE 64

    /* Each hub build links one table of these names (ids 0-63 for the KX5170).
     * The short name ("ACCELEROMETER"), wake-up flag ignored; "" for 0 and ids past the table. */
    const char* sensor_type_name(uint32_t type);
    /* The id whose short name equals name exactly, 0 when none does. */
    uint32_t sensor_type_from_name(const char* name);
    /* "SENSOR_ACCELEROMETER", or its wake-up form with bit 31; "" for ids past the table. */
    const char* sensor_type_enum_name(uint32_t type);

    /* One decoded event as a device delivers it. */
    typedef struct SensorEvent
    {
        uint32_t sensorType;
        uint32_t status;    /* 0 for a data event */
        uint64_t timestamp; /* device time, microseconds */
        uint8_t payload[SENSOR_PAYLOAD_SIZE];
    } SensorEvent;

    /* Payload views: each starts at the first payload byte, fields without gaps.
     * Copy them out of the payload (memcpy); never cast the payload pointer. */
    typedef struct __attribute__((packed)) SensorVector3Payload
    {
        float x, y, z;
        float biasX, biasY, biasZ;
        uint8_t accuracy;
    } SensorVector3Payload;

    typedef struct __attribute__((packed)) SensorQuaternionPayload
    {
        float quat[4];
        float headingAccuracy;
        uint8_t accuracy;
    } SensorQuaternionPayload;

    typedef union SensorScalarValue
    {
        uint32_t u;
        int32_t s;
        float f;
    } SensorScalarValue;

    typedef struct __attribute__((packed)) SensorScalarPayload
    {
        SensorScalarValue value;
    } SensorScalarPayload;

#ifdef __cplusplus
}
#endif

#endif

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

    /* The payload layout of a sensor id: what its data frames carry, what its
     * event record holds and how it is recorded and handed to firmware. Every
     * decoder and writer switches on this, not on the id, so a new id takes
     * one line in the table. Ids that share a layout behave alike everywhere. */
    typedef enum SensorLayout
    {
        SENSOR_LAYOUT_NONE = 0, /* no layout known: ids past the table */
        SENSOR_LAYOUT_RESERVED,
        SENSOR_LAYOUT_ACCELERATION,
        SENSOR_LAYOUT_VECTOR3_BIAS,
        SENSOR_LAYOUT_ORIENTATION,
        SENSOR_LAYOUT_WORD,
        SENSOR_LAYOUT_TEMPERATURE,
        SENSOR_LAYOUT_PROXIMITY,
        SENSOR_LAYOUT_ROTATION,
        SENSOR_LAYOUT_HUMIDITY,
        SENSOR_LAYOUT_AMBIENT_TEMPERATURE,
        SENSOR_LAYOUT_UNCALIBRATED,
        SENSOR_LAYOUT_GAME_ROTATION,
        SENSOR_LAYOUT_TRIGGER,
        SENSOR_LAYOUT_STEP_COUNTER,
        SENSOR_LAYOUT_HEART_RATE,
        SENSOR_LAYOUT_GESTURE,
        SENSOR_LAYOUT_ACTIVITY,
        SENSOR_LAYOUT_UNSUPPORTED,
        SENSOR_LAYOUT_ACC_ROTATION,
        SENSOR_LAYOUT_EIS,
        SENSOR_LAYOUT_OIS,
        SENSOR_LAYOUT_RAW_VECTOR3,
        SENSOR_LAYOUT_RAW_TEMPERATURE,
        SENSOR_LAYOUT_XT_IMU,
        SENSOR_LAYOUT_TWO_WORDS,
        SENSOR_LAYOUT_HRV,
        SENSOR_LAYOUT_SLEEP_ANALYSIS,
        SENSOR_LAYOUT_ACTIVITY_EXTENDED,
        SENSOR_LAYOUT_ACTIVITY_STATISTICS,
        SENSOR_LAYOUT_ENERGY_EXPENDITURE,
        SENSOR_LAYOUT_MOTION_GESTURE,
        SENSOR_LAYOUT_CUSTOM,
        SENSOR_LAYOUT_WOM,
        SENSOR_LAYOUT_SEDENTARY_REMIND,
        SENSOR_LAYOUT_HIGH_RATE_GYRO,
        SENSOR_LAYOUT_OIS_1
    } SensorLayout;

    /* The layout of a type, wake-up flag ignored; SENSOR_LAYOUT_NONE past the table. */
    SensorLayout sensor_type_layout(uint32_t type);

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

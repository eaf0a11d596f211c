/* Host driver of the Hubline sensor hub: one UART transport and one packet
 * codec over link callbacks and buffers lent by the owner; sends a command
 * and waits for its response, hands sensor events to the owner's event
 * callback and fills the device operation table. No thread, no lock, no
 * allocation: the owner serialises the calls. */
#ifndef HUBLINE_DEVICE_HUBLINE_H
#define HUBLINE_DEVICE_HUBLINE_H

#include "Hub/device_if.h"
#include "Hubline/DynProTransportUart.h"
#include "Hubline/DynProtocol.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define DEVICE_HUBLINE_TIMEOUT_MS 1000
#define DEVICE_HUBLINE_LONG_TIMEOUT_MS 5000
#define DEVICE_HUBLINE_ROUND_MS 10
#define DEVICE_HUBLINE_COMMAND_SIZE 128

    /* Returns the bytes read (0 when none wait) or a negative value. */
    typedef int32_t (*DeviceHubline_read_cb)(uint8_t* buffer, uint32_t capacity, void* user);
    typedef void (*DeviceHubline_write_cb)(const uint8_t* buffer, uint32_t length, void* user);

    typedef struct DeviceHubline_link
    {
        DeviceHubline_read_cb read;
        uint8_t* rxBuffer;
        uint32_t rxCapacity;
        DeviceHubline_write_cb write;
        uint8_t* txBuffer;
        uint32_t txCapacity;
    } DeviceHubline_link;

    typedef struct DeviceHubline
    {
        device_if header;
        device_event_cb sink;
        DeviceHubline_link link;
        uint32_t txCount;
        void* user;
        DynProtocol codec;
        DynProTransportUart transport;
        /* The response store of the exchange in progress. */
        int32_t pendingId; /* -1 when no exchange waits */
        int32_t responseValue;
        uint8_t fwText[16];
        uint8_t configType;
        uint8_t configLength;
        uint8_t configData[DYNPRO_CONFIG_DATA_SIZE + 1];
        SensorEvent dataEvent;
        int responseReceived;
        SensorEvent event; /* the record handed to the sink */
    } DeviceHubline;

    /* The sink may be null; it is copied. */
    void DeviceHubline_init(DeviceHubline* driver, const device_event_cb* sink,
                            const DeviceHubline_link* link, void* user);
    /* The line alone, without the operation table, for DeviceHubline_init,
     * which adds the table beside the operations. */
    void DeviceHubline_initLine(DeviceHubline* driver, const device_event_cb* sink,
                                const DeviceHubline_link* link, void* user);
    const char* DeviceHubline_getVersion(void);
    int32_t DeviceHubline_sendCommand(DeviceHubline* driver, int32_t sensor, uint8_t id,
                                      DynProCommandArgs* args, int32_t timeoutMs);
    /* 1 when the hub wants RTS/CTS flow control. */
    int32_t DeviceHubline_queryFlowControl(DeviceHubline* driver);
    /* Reads once; 0, or -3 when the read fails. */
    int32_t DeviceHubline_poll(void* instance);

    int32_t DeviceHubline_whoami(void* instance, uint8_t* identity);
    int32_t DeviceHubline_reset(void* instance);
    int32_t DeviceHubline_setup(void* instance);
    int32_t DeviceHubline_cleanup(void* instance);
    int32_t DeviceHubline_selfTest(void* instance, uint32_t sensor);
    int32_t DeviceHubline_getFwInfo(void* instance, kx51xx_fw_info* info);
    int32_t DeviceHubline_pingSensor(void* instance, uint32_t sensor);
    int32_t DeviceHubline_enableSensor(void* instance, uint32_t sensor, int32_t enable);
    int32_t DeviceHubline_setSensorPeriodUs(void* instance, uint32_t sensor, uint32_t period);
    int32_t DeviceHubline_command28(void* instance, uint32_t sensor, uint32_t value);
    int32_t DeviceHubline_command29(void* instance, uint32_t sensor);
    int32_t DeviceHubline_setSensorBias(void* instance, uint32_t sensor, const float bias[3]);
    int32_t DeviceHubline_getSensorBias(void* instance, uint32_t sensor, float bias[3]);
    int32_t DeviceHubline_setSensorMountingMatrix(void* instance, uint32_t sensor,
                                                  const float matrix[9]);
    int32_t DeviceHubline_getSensorData(void* instance, uint32_t sensor, SensorEvent* event);
    int32_t DeviceHubline_setSensorConfig(void* instance, uint32_t sensor, int32_t type,
                                          const void* data, uint16_t length);
    int32_t DeviceHubline_getSensorConfig(void* instance, uint32_t sensor, int32_t type,
                                          void* buffer, uint16_t capacity);

    /* The sensor event record of a decoded event (zero-filled first). */
    void DeviceHubline_toSensorEvent(const DynProEvent* decoded, SensorEvent* event);

#ifdef __cplusplus
}
#endif

#endif

/* Hubline host driver: link plumbing, the response store and the
 * command-response exchange. */
#include "Hubline/DeviceHubline.h"

#include "Hub/driver_status.h"
#include "Hub/serial_routines.h"

#include <stddef.h>
#include <string.h>

static void flushTx(DeviceHubline* driver)
{
    if (driver->txCount > 0 && driver->link.write != NULL)
        driver->link.write(driver->link.txBuffer, driver->txCount, driver->user);
    driver->txCount = 0;
}

static void onTransportEvent(int32_t event, int32_t value, void* user)
{
    DeviceHubline* driver = (DeviceHubline*)user;
    int rc;
    switch (event)
    {
    case DYNPRO_EVENT_ERROR:
        driver_print_message(
            4, "DeviceHubline: ERROR event with value %d received from Dynamic Protocol transport",
            value);
        break;
    case DYNPRO_EVENT_PKT_SIZE:
        driver_print_message(
            5,
            "DeviceHubline: PKT_SIZE event with value %d received from Dynamic Protocol transport",
            value);
        DynProtocol_setFrameSize(&driver->codec, (uint16_t)value);
        break;
    case DYNPRO_EVENT_RX_BYTE:
        rc = DynProtocol_processPktByte(&driver->codec, (uint8_t)value);
        if (rc < 0)
        {
            DynProTransportUart_reset(&driver->transport);
            DynProtocol_reset(&driver->codec);
            driver_print_message(4, "DeviceHubline: DynProtocol_processPktByte(%02x) returned %d",
                                 value, rc);
        }
        break;
    case DYNPRO_EVENT_TX_START:
        driver->txCount = 0;
        break;
    case DYNPRO_EVENT_TX_BYTE:
        if (driver->txCount < driver->link.txCapacity)
            driver->link.txBuffer[driver->txCount++] = (uint8_t)value;
        if (driver->txCount >= driver->link.txCapacity)
            flushTx(driver);
        break;
    case DYNPRO_EVENT_TX_END:
        flushTx(driver);
        break;
    default:
        break;
    }
}

static void storeResponse(DeviceHubline* driver, uint8_t id, const DynProPacket* packet)
{
    if (DynProtocol_isValueResponse(id))
    {
        driver->responseValue = packet->value;
        driver->responseReceived = 1;
        return;
    }
    switch (id)
    {
    case 22:
        memcpy(driver->fwText, packet->text, sizeof(driver->fwText));
        break;
    case 33:
        driver->responseValue = packet->value;
        memset(&driver->dataEvent, 0, sizeof(driver->dataEvent));
        if (packet->value == 0)
            DeviceHubline_toSensorEvent(&packet->event, &driver->dataEvent);
        break;
    case 31:
    case 36:
        driver->responseValue = packet->value;
        driver->configType = packet->configType;
        driver->configLength = packet->configLength;
        memset(driver->configData, 0, sizeof(driver->configData));
        memcpy(driver->configData, packet->configData, sizeof(driver->configData));
        break;
    default:
        return;
    }
    driver->responseReceived = 1;
}

static void onPacket(int32_t packetClass, uint8_t id, const DynProPacket* packet, void* user)
{
    DeviceHubline* driver = (DeviceHubline*)user;
    switch (packetClass)
    {
    case DYNPRO_CLASS_COMMAND:
        driver_print_message(2, "DeviceHubline: CMD packet received. Ignored.");
        break;
    case DYNPRO_CLASS_RESPONSE:
        /* A late answer to an exchange that timed out must not complete the next one. */
        if (driver->pendingId != id)
        {
            driver_print_message(2,
                                 "DeviceHubline: response to command %d while waiting for %d. "
                                 "Dropped.",
                                 id, driver->pendingId);
            break;
        }
        storeResponse(driver, id, packet);
        break;
    default:
        if (driver->sink.function != NULL)
        {
            DeviceHubline_toSensorEvent(&packet->event, &driver->event);
            driver->sink.function(&driver->event, driver->sink.user);
        }
        break;
    }
}

void DeviceHubline_initLine(DeviceHubline* driver, const device_event_cb* sink,
                            const DeviceHubline_link* link, void* user)
{
    memset(driver, 0, sizeof(*driver));
    driver->header.instance = driver;
    driver->header.callback = &driver->sink;
    if (sink != NULL)
        driver->sink = *sink;
    DynProTransportUart_init(&driver->transport, onTransportEvent, driver);
    DynProtocol_init(&driver->codec, onPacket, driver);
    driver->link = *link;
    driver->user = user;
    driver->pendingId = -1;
}

const char* DeviceHubline_getVersion(void)
{
    return "3.0.2";
}

/* Feeds one read's bytes to the transport; the read's result. */
static int32_t readOnce(DeviceHubline* driver)
{
    int32_t count = driver->link.read(driver->link.rxBuffer, driver->link.rxCapacity, driver->user);
    int32_t i;
    if (count < 0)
    {
        driver_print_message(1, "serial_read_cb() returned %d", count);
        return count;
    }
    if ((uint32_t)count > driver->link.rxCapacity)
        count = (int32_t)driver->link.rxCapacity;
    for (i = 0; i < count; ++i)
        DynProTransportUart_processByte(&driver->transport, driver->link.rxBuffer[i]);
    return count;
}

int32_t DeviceHubline_sendCommand(DeviceHubline* driver, int32_t sensor, uint8_t id,
                                  DynProCommandArgs* args, int32_t timeoutMs)
{
    uint8_t packet[DEVICE_HUBLINE_COMMAND_SIZE];
    uint16_t length = 0;
    int rc;
    driver->responseReceived = 0;
    driver->pendingId = id;
    args->sensor = sensor;
    rc = encode_command(&driver->codec, id, args, packet, sizeof(packet), &length);
    if (rc < 0)
    {
        driver_print_message(1, "DeviceHubline: error formating command");
        driver->pendingId = -1;
        return rc;
    }
    rc = DynProTransportUart_sendPacket(&driver->transport, packet, length);
    if (rc < 0)
    {
        driver_print_message(1, "DeviceHubline: error sending packet to transport layer");
        driver->pendingId = -1;
        return rc;
    }
    for (;;)
    {
        readOnce(driver);
        /* Checked before the time-out, so an answer read in the last round counts. */
        if (driver->responseReceived)
        {
            driver->pendingId = -1;
            return 0;
        }
        os_sleep_ms(DEVICE_HUBLINE_ROUND_MS);
        timeoutMs -= DEVICE_HUBLINE_ROUND_MS;
        if (timeoutMs <= 0)
        {
            driver->pendingId = -1;
            return DRIVER_ERROR_TIMEOUT;
        }
    }
}

int32_t DeviceHubline_poll(void* instance)
{
    DeviceHubline* driver = (DeviceHubline*)instance;
    return readOnce(driver) < 0 ? DRIVER_ERROR_TRANSPORT : 0;
}

/* Packet codec of the Hubline link: commands, responses and asynchronous
 * sensor events with lengths fixed per packet kind, the hub's fixed-point
 * words converted to Q16 (Q30 for quaternion components), and the encoding
 * of host commands. No allocation: a fixed payload buffer in the state. */
#ifndef HUBLINE_DYNPROTOCOL_H
#define HUBLINE_DYNPROTOCOL_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define DYNPRO_GROUP_ID 3
#define DYNPRO_EVENT_ID 48
#define DYNPRO_LENGTH_NONE 0xFFFF
#define DYNPRO_PAYLOAD_CAPACITY 256
#define DYNPRO_CONFIG_DATA_SIZE 64

/* The event layout: HUBLINE_HBX4090 builds the older one, status and sensor
 * type in the first byte and the time stamp from the second. */
#ifdef HUBLINE_HBX4090
#define DYNPRO_EVENT_HEADER_LENGTH 1
#define DYNPRO_EVENT_TYPE(payload) ((uint8_t)((payload)[0] & 0x3F))
#define DYNPRO_DATA_RESPONSE_LENGTH 70
#else
#define DYNPRO_EVENT_HEADER_LENGTH 2
#define DYNPRO_EVENT_TYPE(payload) ((payload)[1])
#define DYNPRO_DATA_RESPONSE_LENGTH 71
#endif

/* Packet classes handed to the packet callback. */
#define DYNPRO_CLASS_COMMAND 0
#define DYNPRO_CLASS_RESPONSE 1
#define DYNPRO_CLASS_EVENT 2

/* Command ids. */
#define DYNPRO_CMD_WHOAMI 16
#define DYNPRO_CMD_RESET 17
#define DYNPRO_CMD_SETUP 18
#define DYNPRO_CMD_CLEANUP 19
#define DYNPRO_CMD_SELF_TEST 21
#define DYNPRO_CMD_FW_INFO 22
#define DYNPRO_CMD_PING 23
#define DYNPRO_CMD_START 25
#define DYNPRO_CMD_STOP 26
#define DYNPRO_CMD_PERIOD 27
#define DYNPRO_CMD_28 28
#define DYNPRO_CMD_29 29
#define DYNPRO_CMD_GET_DATA 33
#define DYNPRO_CMD_LINK_QUERY 34
#define DYNPRO_CMD_SET_CONFIG 35
#define DYNPRO_CMD_GET_CONFIG 36

/* Configuration types. */
#define DYNPRO_CONFIG_MATRIX 1
#define DYNPRO_CONFIG_BIAS 3
#define DYNPRO_CONFIG_CUSTOM 4
#define DYNPRO_CONFIG_FSR 5
#define DYNPRO_CONFIG_REPORT 133

    /* A decoded sensor event: data words in Q16 (Q30 for quaternion
     * components) or raw integers, as the sensor type's layout says. */
    typedef struct DynProEvent
    {
        uint8_t status;
        uint8_t sensorType;
        uint32_t timestamp;
        uint16_t accuracy;
        int32_t data[16];
        uint8_t rawLength; /* custom sensors: bytes in raw */
        uint8_t raw[DYNPRO_CONFIG_DATA_SIZE];
    } DynProEvent;

    typedef struct DynProPacket
    {
        int32_t value;    /* the response's result byte, sign-extended */
        uint8_t text[16]; /* responses 0 and 22 */
        uint8_t sensor;   /* response 31 */
        uint8_t configType;
        uint8_t configLength;
        uint8_t configData[DYNPRO_CONFIG_DATA_SIZE + 1]; /* Q16 words for type 3 */
        DynProEvent event;                               /* asynchronous events and response 33 */
    } DynProPacket;

    typedef void (*DynProtocol_cb)(int32_t packetClass, uint8_t id, const DynProPacket* packet,
                                   void* user);

    typedef struct DynProtocol
    {
        DynProtocol_cb callback;
        void* user;
        uint8_t state; /* 0 header, 1 id, 2 payload */
        uint16_t frameSize;
        uint8_t type;
        uint8_t group;
        uint8_t id;
        uint16_t expected;
        uint16_t count;
        uint8_t payload[DYNPRO_PAYLOAD_CAPACITY];
        uint8_t accQ;
        uint8_t gyrQ;
        DynProPacket packet; /* decoding target, kept off the stack */
    } DynProtocol;

    /* Arguments of every command: fixed-point data are Q16 (Q30 for a matrix). */
    typedef struct DynProCommandArgs
    {
        int32_t sensor;
        int32_t value;
        int32_t length;
        union
        {
            uint8_t bytes[DYNPRO_CONFIG_DATA_SIZE];
            int32_t fixed[9];
            uint32_t words[9];
        } data;
    } DynProCommandArgs;

    void DynProtocol_init(DynProtocol* codec, DynProtocol_cb callback, void* user);
    void DynProtocol_setFrameSize(DynProtocol* codec, uint16_t size);
    void DynProtocol_reset(DynProtocol* codec);
    /* 1 when a packet was delivered, 0 when more bytes are needed, negative on error. */
    int DynProtocol_processPktByte(DynProtocol* codec, uint8_t byte);
    /* 0, or -1 for an unknown id or a buffer too small. */
    int encode_command(const DynProtocol* codec, uint8_t id, const DynProCommandArgs* args,
                       uint8_t* out, uint16_t capacity, uint16_t* length);

    /* The Q format (fraction bits) of a sensor type's words. */
    uint8_t DynProtocol_sensorQ(const DynProtocol* codec, uint8_t sensorType);
    /* The event payload length of a sensor type; DYNPRO_LENGTH_NONE when it has none. */
    uint16_t DynProtocol_eventLength(uint8_t sensorType);
    /* 1 for a response whose payload is the result byte alone, else 0. */
    int DynProtocol_isValueResponse(uint8_t id);

#ifdef __cplusplus
}
#endif

#endif

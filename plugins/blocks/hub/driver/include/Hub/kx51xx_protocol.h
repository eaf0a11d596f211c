/* The driver's lower layers as its other sources and the chip variants call
 * them: packets and frames, the FIFOs and the commands with their answers. */
#ifndef HUB_KX51XX_PROTOCOL_H
#define HUB_KX51XX_PROTOCOL_H

#include "Hub/kx51xx.h"

#ifdef __cplusplus
extern "C"
{
#endif

#define KX51XX_FRAME_DATA 0
#define KX51XX_FRAME_COMMAND 1
#define KX51XX_FRAME_ANSWER 2

#define KX51XX_COMMAND_FLAG 0x40
#define KX51XX_WAKE_UP_FLAG 0x80

/* Packet errors inside the frame layer: more packets to come, an invalid
 * frame, a packet out of order. */
#define KX51XX_MORE_PACKETS (-5)
#define KX51XX_BAD_FRAME (-6)
#define KX51XX_BAD_PACKET (-8)

    /* Reads into in, or writes out, at a data register of bank 0 in pieces of
     * at most the adapter's limit. */
    int32_t kx51xx_serif_pieces(kx51xx_chip* chip, uint8_t reg, uint8_t* in, const uint8_t* out,
                                uint32_t length);

    /* Packets of a frame; 0 for none (invalid). */
    int kx51xx_command_packets(uint8_t command);
    int kx51xx_answer_packets(uint8_t command);
    int kx51xx_data_packets(const kx51xx_chip* chip, uint8_t chipId);

    /* One packet of a command frame per call: -5 while packets remain, 0 after
     * the last, -6 for a command without a valid count. */
    int32_t kx51xx_frame_encode(kx51xx_frame* frame, uint8_t packet[KX51XX_PACKET_SIZE]);
    /* One received packet into the frame state: -5 while packets remain, 0 for a
     * complete frame, -6 or -8 for a bad one. */
    int32_t kx51xx_decode_frame(const kx51xx_chip* chip, kx51xx_frame* frame, const uint8_t* packet,
                                uint32_t length);

    /* The descriptor of one FIFO from its three codes; -1 for a packet size code
     * of 255. */
    int32_t kx51xx_fifo_config(kx51xx_chip* chip, uint8_t fifo);
    /* All four, then the mirrors of FIFOs 1 and 3 in the two halves of the buffer. */
    int32_t kx51xx_read_fifo_config(kx51xx_chip* chip);
    int32_t vlt_kx51xx_fifo_get_count(kx51xx_chip* chip, uint8_t fifo, uint16_t* count);
    int32_t vlt_kx51xx_fifo_set_wm(kx51xx_chip* chip, uint8_t fifo, uint8_t code);
    int32_t kx51xx_fifo_read(kx51xx_chip* chip, uint8_t fifo, uint8_t* data, uint32_t length);
    int32_t kx51xx_fifo_write(kx51xx_chip* chip, uint8_t fifo, const uint8_t* data,
                              uint32_t length);
    int32_t kx51xx_read_status_flags(kx51xx_chip* chip, uint8_t mask, uint8_t* status);
    int32_t kx51xx_send_command(kx51xx_chip* chip, uint8_t chipId, uint8_t command,
                                const uint8_t* payload, uint16_t size);
    /* Sends the command and waits up to 1000 ms for its answer in the answer
     * area; -12 for an answer of another chip id or command. */
    int32_t kx51xx_command_with_answer(kx51xx_chip* chip, uint8_t chipId, uint8_t command,
                                       const uint8_t* payload, uint16_t size);
    /* Drains the FIFOs that the status byte flags. */
    int32_t kx51xx_drain_flagged(kx51xx_chip* chip, uint8_t status);
    int32_t kx51xx_drain_fifo(kx51xx_chip* chip, uint8_t fifo);
    /* The event of a complete data frame: decoded by the chip decoder or the
     * generic one (given the accuracy), -1 with its log line when neither takes
     * it; the status is left to the caller. */
    int32_t kx51xx_build_event(const kx51xx_device* device, const kx51xx_frame* frame,
                               uint8_t accuracy, SensorEvent* event);
    /* The chip's event callback: the event of a data frame to the device's callback. */
    void kx51xx_frame_to_event(void* user, const kx51xx_frame* frame);

    /* The chip id of a sensor type with the wake-up flag in bit 7; -1 when
     * the sensor map has none. */
    int kx51xx_chip_id(const kx51xx_device* device, uint32_t sensor);
    /* The number a setting id is sent as: ids from 128 on lose 128. */
    uint16_t kx51xx_setting_number(uint32_t setting);
    /* kx51xx_send_command with the log line of a failed send. */
    int32_t kx51xx_send_logged(kx51xx_device* device, uint8_t chipId, uint8_t command,
                               const uint8_t* payload, uint16_t size);
    /* Command 17: setting byte, 16-bit address, length, at most 60 bytes (-5 above). */
    int32_t kx51xx_write_block(kx51xx_device* device, uint8_t chipId, uint8_t setting,
                               uint16_t address, const uint8_t* bytes, uint32_t length);
    /* Command 18 with its answer: the answered data into out, as many bytes as
     * the answer carries but at most maximum and 60; returns their count. */
    int32_t kx51xx_read_block(kx51xx_device* device, uint8_t chipId, uint8_t setting,
                              uint16_t address, uint8_t* out, uint32_t maximum);

    /* Parses count mirror bytes; returns how many at the end to keep. */
    uint32_t kx51xx_parse_mirror(kx51xx_chip* chip, const uint8_t* bytes, uint32_t count);

#ifdef __cplusplus
}
#endif

#endif

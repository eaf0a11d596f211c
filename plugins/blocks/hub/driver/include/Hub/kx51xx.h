/* The driver of a KX51xx sensor-hub chip: the records of one chip and its
 * driver, and the operations the device client and the driver's own layers
 * use. Plain C; every function returns a status of Hub/driver_status.h and
 * waits only through os_sleep_ms, each wait within a fixed budget. One
 * record is used by one caller at a time. */
#ifndef HUB_KX51XX_H
#define HUB_KX51XX_H

#include "Hub/device_if.h"
#include "Hub/host_serif.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define KX51XX_PACKET_SIZE 14
#define KX51XX_MAX_PAYLOAD 66
#define KX51XX_ANSWER_SIZE 64
#define KX51XX_FIFO_COUNT 4
#define KX51XX_NO_SENSOR 255
#define KX51XX_LATE_ANSWERS 4
#define KX51XX_SRAM_SIZE 65536u

/* Registers (bank 0 unless said). */
#define KX51XX_REG_WHOAMI 0
#define KX51XX_REG_M0_CONTROL 2
#define KX51XX_REG_MAILBOX_TRIGGER 4
#define KX51XX_REG_POWER 6
#define KX51XX_REG_STATUS1 25
#define KX51XX_REG_STATUS2 32
#define KX51XX_REG_STATUS3 33
#define KX51XX_REG_HOST_SIGNALS 38 /* bank 1 */
#define KX51XX_REG_MAILBOX_DATA 42
#define KX51XX_REG_MEMORY_ADDRESS 112
#define KX51XX_REG_MEMORY_DATA 116
#define KX51XX_REG_FIFO_SELECT 117
#define KX51XX_REG_FIFO_COUNT 118
#define KX51XX_REG_FIFO_DATA 120
#define KX51XX_REG_FLASH_ERASE 124
#define KX51XX_REG_FLASH_STATUS 125
#define KX51XX_REG_BANK_SELECT 127
#define KX51XX_REG_FLASH_CFG 252
#define KX51XX_REG_M0_DEBUG 253

#define KX51XX_POWER_SOFT_RESET 0x80
#define KX51XX_POWER_SLEEP 0x10
#define KX51XX_POWER_LP_EN 0x04

#define KX51XX_TRACE_ADDRESS 0x20009EFDu

    /* Assembly state of one frame of packets. */
    typedef struct kx51xx_frame
    {
        uint8_t kind; /* 0 data, 1 command, 2 answer */
        uint8_t chipId;
        uint8_t commandOrStatus;
        uint8_t accuracy;
        uint32_t timestamp;
        uint8_t payload[KX51XX_MAX_PAYLOAD];
        uint16_t payloadLength;
        uint8_t packets;
        uint8_t next;
    } kx51xx_frame;

    typedef struct kx51xx_fifo
    {
        uint8_t index;
        uint8_t packetSizeCode;
        uint16_t packetSize;
        uint8_t sizeCode;
        uint32_t size; /* in bytes: the codes reach past 16 bits */
        uint8_t watermarkCode;
        uint32_t watermark;
        uint8_t* mirror;
        uint32_t mirrorSize;
        uint32_t fill;
    } kx51xx_fifo;

    typedef struct kx51xx_chip
    {
        void* context;
        int (*read)(void* context, uint8_t reg, uint8_t* data, uint32_t length);
        int (*write)(void* context, uint8_t reg, const uint8_t* data, uint32_t length);
        int maxReadSize;
        int maxWriteSize;
        uint8_t spi;
        uint32_t variant;
        uint8_t packetCounts[32]; /* data frames of chip ids 32 to 63 */
        uint8_t statusMask;
        uint8_t noLowPower;
        uint8_t bankCache;
        uint8_t fifoCache;
        uint8_t inhibitDepth;
        uint8_t savedLowPower;
        /* Audio DSP images: bit 0 the DSP held for loading, bit 2 its DMEM
         * image loaded, bit 4 its IMEM image; kept until the record is made
         * again, so each image is loaded once. */
        uint8_t zspFlags;
        kx51xx_fifo fifos[KX51XX_FIFO_COUNT];
        uint8_t* buffer;
        uint32_t bufferSize;
        void (*eventFunction)(void* user, const kx51xx_frame* frame);
        void* eventUser;
        /* The answer area. */
        uint8_t answerChipId;
        uint8_t answerCommand;
        int32_t answerReceived;
        uint8_t answer[KX51XX_ANSWER_SIZE];
        uint16_t answerLength;
        uint32_t answerTimestamp; /* of a direct read's data frame */
        /* Requests whose answer did not come in time or came wrong, each as
         * (chip id << 8 | command) + 1, 0 for a free entry: their answers may
         * still arrive and are dropped then, never taken for a later request's. */
        uint32_t lateAnswers[KX51XX_LATE_ANSWERS];
        uint8_t lateNext;
    } kx51xx_chip;

    struct kx51xx_device;
    typedef int32_t (*kx51xx_chip_decoder)(uint8_t chipId, const uint8_t* payload, uint16_t length,
                                           SensorEvent* event);

    typedef struct kx51xx_device
    {
        device_if device;
        kx51xx_chip chip;
        int32_t debug;
        int32_t started;
        uint32_t clock; /* nanoseconds per tick */
        void (*setupHook)(void* user);
        void* setupUser;
        uint8_t sensorMap[64];
        uint8_t trace;
        int32_t xtimu;
        int32_t highRateGyro;
        kx51xx_chip_decoder chipDecoder;
        kx51xx_fw_info fwInfo;
    } kx51xx_device;

    /* What sets one chip of the family apart from another; the rest of the
     * driver is the same for all. */
    typedef struct kx51xx_variant
    {
        uint32_t number;
        uint8_t statusMask;      /* status registers read: bit 0 25, bit 1 32, bit 2 33 */
        uint8_t dataPackets[32]; /* packets of a data frame of chip ids 32 to 63; 0 counts as 7 */
        uint8_t sensorMap[64];   /* chip id -> sensor type; 255 for none */
        kx51xx_chip_decoder decoder;  /* the chip's own ids, offered first */
        const device_ops* operations; /* the chip's table; null for the family's */
    } kx51xx_variant;

    extern const kx51xx_variant kx51xx_kx5170_variant;

    /* Creation for a chip of the family, with the family's operation table;
     * the record is zeroed first. */
    int32_t kx51xx_init_variant(kx51xx_device* device, const kx51xx_variant* variant,
                                const host_serif* serif, device_event_cb* callback, uint8_t* buffer,
                                uint32_t bufferSize, int32_t debug);
    /* Creation for a KX5170; the record is zeroed first. */
    int32_t kx51xx_init_kx5170(kx51xx_device* device, const host_serif* serif,
                               device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                               int32_t debug);
    /* 65536 bytes of FLASH from offset 0 into the buffer. */
    int32_t kx51xx_dump_flash(kx51xx_device* device, uint8_t* buffer);
    /* -16 when the chip does not answer the watchdog within 1000 ms. */
    int32_t kx51xx_poll_watchdog(kx51xx_device* device);

    /* Operations of the table. */
    int32_t kx51xx_whoami(void* instance, uint8_t* identity);
    int32_t kx51xx_reset(void* instance);
    int32_t kx51xx_setup(void* instance);
    /* The boot of setup; lowPowerOff keeps low power off once the M0 runs
     * (the KX5170, until a KPX4 load finds no high-rate gyroscope). */
    int32_t kx51xx_setup_chip(void* instance, int32_t lowPowerOff);
    int32_t kx51xx_cleanup(void* instance);
    int32_t kx51xx_get_fw_info(void* instance, kx51xx_fw_info* info);
    int32_t kx51xx_poll(void* instance);
    int32_t kx51xx_ping_sensor(void* instance, uint32_t sensor);
    int32_t kx51xx_set_system_flag(void* instance, int32_t on);
    int32_t kx51xx_enable_sensor(void* instance, uint32_t sensor, int32_t on);
    int32_t kx51xx_set_sensor_period_us(void* instance, uint32_t sensor, uint32_t period);
    int32_t kx51xx_set_sensor_timeout(void* instance, uint32_t sensor, uint32_t value);
    int32_t kx51xx_flush_sensor(void* instance, uint32_t sensor);
    int32_t kx51xx_set_sensor_bias(void* instance, uint32_t sensor, const float bias[3]);
    int32_t kx51xx_get_sensor_bias(void* instance, uint32_t sensor, float bias[3]);
    int32_t kx51xx_set_sensor_mounting_matrix(void* instance, uint32_t sensor,
                                              const float matrix[9]);
    int32_t kx51xx_get_sensor_data(void* instance, uint32_t sensor, SensorEvent* event);
    int32_t kx51xx_set_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                     const void* value, uint16_t size);
    int32_t kx51xx_get_sensor_config(void* instance, uint32_t sensor, int32_t setting, void* buffer,
                                     uint16_t size);
    int32_t kx51xx_write_register_block(void* instance, uint32_t sensor, uint16_t address,
                                        const uint8_t* bytes, uint32_t length);
    int32_t kx51xx_read_register_block(void* instance, uint32_t sensor, uint16_t address,
                                       uint8_t* bytes, uint32_t length);

    /* Firmware images: kind 0 FLASH, 1 SRAM, 2 KPX3, 3 KPX4; the KX5170's
     * KPX4 load then asks for the high-rate gyroscope. */
    int32_t kx51xx_load(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                        int32_t verify, int32_t force);
    /* The four kinds as every chip of the family loads them. */
    int32_t kx51xx_load_kind(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                             int32_t verify, int32_t force);
    int32_t kx51xx_load_flash_image(kx51xx_chip* chip, const uint8_t* image, uint32_t size,
                                    int32_t verify, int32_t force);
    int32_t kx51xx_load_sram_image(kx51xx_chip* chip, const uint8_t* image, uint32_t size,
                                   int32_t verify);
    int32_t kx51xx_load_kpx(kx51xx_chip* chip, uint8_t memory, const uint8_t* image, uint32_t size);
    int32_t kx51xx_channel_transfer(kx51xx_chip* chip, uint8_t channel, uint32_t source,
                                    uint32_t destination, uint32_t size);
    /* Only the whole FLASH (page 32 or more) is erased; lower pages give -2. */
    int32_t kx51xx_mass_erase(kx51xx_chip* chip, uint8_t page);

    /* Self-test: sensor 0 the oscillator, 1, 4, 32 and 33 the motion sensor. */
    int32_t kx51xx_self_test(void* instance, uint32_t sensor);
    /* The same, the motion sensor only when asked; -2 for the sensors left. */
    int32_t kx51xx_run_self_test(void* instance, uint32_t sensor, int32_t motionSensor);
    /* The expected self-test shift of a shift code; 0 for the missing code 0. */
    uint32_t kx51xx_shift_for_code(uint8_t code);
    /* Averages of 200 samples times 1000, with the self-test code of the run. */
    int32_t kx51xx_sample_averages(kx51xx_chip* chip, uint8_t code, int32_t accel[3],
                                   int32_t gyro[3]);

    /* Sensor events: the decoders (1 when they took the frame, 0 when they
     * decline it), the sensor type of a chip id (all ones for none), and the
     * event of a complete data frame (-1 when no decoder takes it). */
    int32_t kx51xx_generic_decoder(uint8_t chipId, uint8_t accuracy, const uint8_t* payload,
                                   uint16_t length, SensorEvent* event);
    int32_t kx51xx_kx5170_decoder(uint8_t chipId, const uint8_t* payload, uint16_t length,
                                  SensorEvent* event);
    uint32_t kx51xx_sensor_type(const kx51xx_device* device, uint8_t chipId);

    /* Register and memory access. */
    int32_t kx51xx_serif_read(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t* data,
                              uint32_t length);
    int32_t kx51xx_serif_write(kx51xx_chip* chip, uint8_t bank, uint8_t reg, const uint8_t* data,
                               uint32_t length);
    int32_t kx51xx_reg_set_bits(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t mask);
    int32_t kx51xx_reg_clear_bits(kx51xx_chip* chip, uint8_t bank, uint8_t reg, uint8_t mask);
    int32_t kx51xx_read_mem(kx51xx_chip* chip, uint32_t address, uint8_t* data, uint32_t length);
    int32_t kx51xx_write_mem(kx51xx_chip* chip, uint32_t address, const uint8_t* data,
                             uint32_t length);
    int32_t kx51xx_read_mem_flagged(kx51xx_chip* chip, uint32_t address, uint8_t* data,
                                    uint32_t length, int32_t flag);
    int32_t kx51xx_soft_reset(kx51xx_chip* chip);
    int32_t kx51xx_clear_reg6_bits(kx51xx_chip* chip);
    int32_t kx51xx_sleep_mode(kx51xx_chip* chip);
    int32_t kx51xx_start_m0(kx51xx_chip* chip, int32_t debug);
    /* Low power: the nested inhibit and release, and the plain off and on. */
    int32_t kx51xx_lp_inhibit(kx51xx_chip* chip);
    int32_t kx51xx_lp_release(kx51xx_chip* chip);
    int32_t kx51xx_lp_off(kx51xx_chip* chip);
    int32_t kx51xx_lp_on(kx51xx_chip* chip);

#ifdef __cplusplus
}
#endif

#endif

/* The KX5130 member of the KX51xx chip family: its variant record (its own
 * sensor ids, the packets of their frames, the status registers read) and
 * the decoder of its own sensor ids, on the family's driver. */
#ifndef HUB_KX5130_H
#define HUB_KX5130_H

#include "Hub/kx51xx.h"

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    extern const kx51xx_variant kx51xx_kx5130_variant;

    /* 1 when it took the frame of chip id (without the wake-up flag), 0 when
     * the family's generic decoder is to try it. Reads at most 44 bytes of
     * the payload, which a frame record always holds. */
    int32_t kx51xx_kx5130_decoder(uint8_t chipId, const uint8_t* payload, uint16_t length,
                                  SensorEvent* event);

    /* The KX5130's operation table: the family's operations, with the
     * chip's own boot, image kinds, self-test and configuration commands. */
    extern const device_ops kx51xx_kx5130_ops;

    /* The boot, with low power used as soon as the M0 runs. */
    int32_t kx51xx_kx5130_setup(void* instance);
    /* Kinds 0 to 3 as the family loads them, 4 the audio DSP's IMEM image and
     * 5 its DMEM image (each once per record); -11 for any other kind. */
    int32_t kx51xx_kx5130_load(void* instance, int32_t kind, const uint8_t* image, uint32_t size,
                               int32_t verify, int32_t force);
    /* Sensor 0 only, the oscillator; -2 for any other. */
    int32_t kx51xx_kx5130_self_test(void* instance, uint32_t sensor);
    /* Command 17 (0, the setting, the length, the bytes), or command 15 for
     * setting 6 of the step counter; -11 for a sensor the map lacks. */
    int32_t kx51xx_kx5130_set_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                            const void* value, uint16_t size);
    /* Command 18; the answered bytes, their count returned. */
    int32_t kx51xx_kx5130_get_sensor_config(void* instance, uint32_t sensor, int32_t setting,
                                            void* buffer, uint16_t size);
    /* The raw form, the setting sent as it is; at most 60 bytes (-5 above),
     * as many copied as the answer carries, their count returned. */
    int32_t kx51xx_kx5130_get_sensor_raw_config(void* instance, uint32_t sensor, uint16_t setting,
                                                uint8_t* bytes, uint32_t length);

    /* Creation for a KX5130; the record is zeroed first. */
    int32_t kx51xx_init_kx5130(kx51xx_device* device, const host_serif* serif,
                               device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                               int32_t debug);

#ifdef __cplusplus
}
#endif

#endif

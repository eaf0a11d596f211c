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

    /* Creation for a KX5130; the record is zeroed first. */
    int32_t kx51xx_init_kx5130(kx51xx_device* device, const host_serif* serif,
                               device_event_cb* callback, uint8_t* buffer, uint32_t bufferSize,
                               int32_t debug);

#ifdef __cplusplus
}
#endif

#endif

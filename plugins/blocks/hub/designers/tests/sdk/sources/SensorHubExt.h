/* The hub firmware's virtual-sensor interface as far as the generated
 * wrappers use it, for compiling them in the tests. */
#ifndef SENSOR_HUB_EXT_H
#define SENSOR_HUB_EXT_H

#include <stdint.h>

enum vlt_shext_vsensor_event
{
    VLT_SHEXT_VSENSOR_EVENT_INIT,
    VLT_SHEXT_VSENSOR_EVENT_SUBSCRIBE,
    VLT_SHEXT_VSENSOR_EVENT_UNSUBSCRIBE,
    VLT_SHEXT_VSENSOR_EVENT_UPDATE_PERIOD,
    VLT_SHEXT_VSENSOR_EVENT_GET_CONFIG
};

enum vlt_shext_vsensor_listener_event
{
    VLT_SHEXT_VSENSOR_LISTENER_EVENT_NEW_DATA,
    VLT_SHEXT_VSENSOR_LISTENER_EVENT_PERIOD_UPDATED
};

struct vlt_shext_vsensor;
typedef int (*vlt_shext_vsensor_event_cb)(struct vlt_shext_vsensor* sensor,
                                          enum vlt_shext_vsensor_event event, const void* data,
                                          uint16_t size);
struct vlt_shext_vsensor
{
    vlt_shext_vsensor_event_cb event_cb;
    int id;
};

typedef struct vlt_shext_vsensor_listener vlt_shext_vsensor_listener;
typedef void (*vlt_shext_vsensor_listener_cb)(vlt_shext_vsensor_listener* listener,
                                              enum vlt_shext_vsensor_listener_event event,
                                              uint32_t timestamp, const void* data, uint16_t size);
struct vlt_shext_vsensor_listener
{
    vlt_shext_vsensor_listener_cb cb;
    struct vlt_shext_vsensor* owner;
    int id;
};

void vlt_shext_vsensor_register(struct vlt_shext_vsensor* sensor, vlt_shext_vsensor_event_cb cb,
                                int id);
void vlt_shext_vsensor_notify(struct vlt_shext_vsensor* sensor, uint32_t timestamp, void* data,
                              uint16_t size);
int vlt_shext_vsensor_listener_attach(vlt_shext_vsensor_listener* listener, int id,
                                      struct vlt_shext_vsensor* owner,
                                      vlt_shext_vsensor_listener_cb cb);
void vlt_shext_vsensor_listener_subscribe(vlt_shext_vsensor_listener* listener);
void vlt_shext_vsensor_listener_unsubscribe(vlt_shext_vsensor_listener* listener);
void vlt_shext_vsensor_listener_set_period(vlt_shext_vsensor_listener* listener,
                                           uint32_t period_ms);

#endif

/* Auto-generated source file with Veltrion Bench: do not edit! */

/* API */
#include "SensorHubExt.h"
#include "VSensorId.h"
#include <assert.h>

static struct vlt_shext_vsensor vext;

/* helper functions */
static void notify(uint32_t timestamp, void* data, uint16_t size)
{
	vlt_shext_vsensor_notify(&vext, timestamp, data, size);
}

/* include implementation */
#include "Aux.inc"

static void get_config(const void * data, uint16_t size)
{
	if (size == 64)
	{
		typedef struct vlt_shext_vsensor_config {
			uint8_t spare[3];
			uint8_t size;
			uint8_t buffer[60];
		} vlt_shext_vsensor_config;
		vlt_shext_vsensor_config *_pDataConfig = (vlt_shext_vsensor_config*)data;
		_pDataConfig->size = 5;
		// Serialisation : Format size <- Format data <- Name size <- Name data
		_pDataConfig->buffer[0] = 0;
		_pDataConfig->buffer[1] = 3;
		_pDataConfig->buffer[2] = 'A';
		_pDataConfig->buffer[3] = 'u';
		_pDataConfig->buffer[4] = 'x';
	}
}

static int vext_event(struct vlt_shext_vsensor * sensor, enum vlt_shext_vsensor_event event, const void * data, uint16_t size)
{
	(void) sensor;
	switch(event)
	{
	case VLT_SHEXT_VSENSOR_EVENT_INIT:
		return init();
	case VLT_SHEXT_VSENSOR_EVENT_SUBSCRIBE:
		subscribe_event();
		return 0;
	case VLT_SHEXT_VSENSOR_EVENT_UNSUBSCRIBE:
		unsubscribe_event();
		return 0;
	case VLT_SHEXT_VSENSOR_EVENT_UPDATE_PERIOD:
		period_event(*(const uint32_t *)data / 1000);
		return 0;
	case VLT_SHEXT_VSENSOR_EVENT_GET_CONFIG:
		get_config(data, size);
		return 0;
	default:
		break;
	}
	return 0;
}

void vext_Aux_entry(void)
{
	vlt_shext_vsensor_register(&vext, vext_event, VSENSOR_ID_CUSTOM_1);
}


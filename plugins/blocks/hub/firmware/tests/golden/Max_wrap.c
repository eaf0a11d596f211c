/* Auto-generated source file with Veltrion Bench: do not edit! */

/* API */
#include "SensorHubExt.h"
#include "VSensorId.h"
#include <assert.h>

#define gyrometer_subscribe   gyroscope_subscribe
#define gyrometer_unsubscribe gyroscope_unsubscribe
#define gyrometer_set_period  gyroscope_set_period
#define gyrometer_data_event  gyroscope_data_event
#define gyrometer_period_event  gyroscope_period_event

#define uncal_gyrometer_subscribe   uncal_gyroscope_subscribe
#define uncal_gyrometer_unsubscribe uncal_gyroscope_unsubscribe
#define uncal_gyrometer_set_period  uncal_gyroscope_set_period
#define uncal_gyrometer_data_event  uncal_gyroscope_data_event
#define uncal_gyrometer_period_event  uncal_gyroscope_period_event

#define dbg_trace(...) do { } while(0)
#define dbg_printf(...) do { } while(0)
static struct vlt_shext_vsensor vext;
static struct vlt_shext_vsensor_listener listener_accelerometer;

/* helper functions */
static void notify(uint32_t timestamp, void* data, uint16_t size)
{
	vlt_shext_vsensor_notify(&vext, timestamp, data, size);
}
static void accelerometer_set_period(uint32_t period_ms)
{
	vlt_shext_vsensor_listener_set_period(&listener_accelerometer, period_ms);
}
static void accelerometer_subscribe()
{
	vlt_shext_vsensor_listener_subscribe(&listener_accelerometer);
}
static void accelerometer_unsubscribe()
{
	vlt_shext_vsensor_listener_unsubscribe(&listener_accelerometer);
}
static void default_subscribe()
{
	accelerometer_subscribe();
}
static void default_unsubscribe()
{
	accelerometer_unsubscribe();
}
static void default_set_period(uint32_t period_ms)
{
	accelerometer_set_period(period_ms);
}

/* include implementation */
#include "Max.inc"

static void vext_listener_accelerometer_callback(vlt_shext_vsensor_listener * listener, enum vlt_shext_vsensor_listener_event event, uint32_t timestamp, const void * data, uint16_t size)
{
	(void) listener;
	switch (event)
	{
	case VLT_SHEXT_VSENSOR_LISTENER_EVENT_NEW_DATA:
		accelerometer_data_event(timestamp, (void*)data, size);
		break;
	case VLT_SHEXT_VSENSOR_LISTENER_EVENT_PERIOD_UPDATED:
		accelerometer_period_event(*(const uint32_t *)data / 1000);
		break;
	default:
		break;
	}
}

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
		_pDataConfig->size = 13;
		// Serialisation : Format size <- Format data <- Name size <- Name data
		_pDataConfig->buffer[0] = 8;
		_pDataConfig->buffer[1] = 'i';
		_pDataConfig->buffer[2] = 'n';
		_pDataConfig->buffer[3] = 't';
		_pDataConfig->buffer[4] = '3';
		_pDataConfig->buffer[5] = '2';
		_pDataConfig->buffer[6] = 'q';
		_pDataConfig->buffer[7] = '1';
		_pDataConfig->buffer[8] = '6';
		_pDataConfig->buffer[9] = 3;
		_pDataConfig->buffer[10] = 'M';
		_pDataConfig->buffer[11] = 'a';
		_pDataConfig->buffer[12] = 'x';
	}
}

static int vext_event(struct vlt_shext_vsensor * sensor, enum vlt_shext_vsensor_event event, const void * data, uint16_t size)
{
	(void) sensor;
	switch(event)
	{
	case VLT_SHEXT_VSENSOR_EVENT_INIT:
		if (vlt_shext_vsensor_listener_attach(&listener_accelerometer, VSENSOR_ID_ACCELEROMETER, &vext, vext_listener_accelerometer_callback))
			return -1;
		init();
		return 0;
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

void vext_Max_entry(void)
{
	vlt_shext_vsensor_register(&vext, vext_event, VSENSOR_ID_CUSTOM_0);
}


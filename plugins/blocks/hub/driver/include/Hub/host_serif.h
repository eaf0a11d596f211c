/* The chip driver's view of a host adapter: plain records of function
 * pointers that report failures as -1 and never let an exception through. */
#ifndef HUB_HOST_SERIF_H
#define HUB_HOST_SERIF_H

#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

    /* One adapter, given as context to its functions. busType: 1 I2C, 2 SPI,
     * 0 another. */
    typedef struct host_serif
    {
        int (*read)(void* context, uint8_t reg, uint8_t* data, uint32_t length);
        int (*write)(void* context, uint8_t reg, const uint8_t* data, uint32_t length);
        int maxReadSize;
        int maxWriteSize;
        int busType;
        void* context;
    } host_serif;

    /* The same on the process-wide current adapter; reserved is always null. */
    typedef struct host_serif_global
    {
        int (*open)(void);
        int (*close)(void);
        int (*read)(uint8_t reg, uint8_t* data, uint32_t length);
        int (*write)(uint8_t reg, const uint8_t* data, uint32_t length);
        void* reserved;
        int maxReadSize;
        int maxWriteSize;
        int busType;
    } host_serif_global;

#ifdef __cplusplus
}
#endif

#endif

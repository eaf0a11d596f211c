/* Status codes shared by the chip driver, the device clients and the host
 * adapters, and the process-wide driver log they all write to. Plain C: every
 * driver function returns one of these codes, 0 for success. */
#ifndef HUB_DRIVER_STATUS_H
#define HUB_DRIVER_STATUS_H

#include <stdarg.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C"
{
#endif

#define DRIVER_SUCCESS 0
#define DRIVER_ERROR_UNSPECIFIED (-1)
#define DRIVER_ERROR_NOT_IMPLEMENTED (-2)
#define DRIVER_ERROR_TRANSPORT (-3)
#define DRIVER_ERROR_TIMEOUT (-4)
#define DRIVER_ERROR_SIZE (-5)
#define DRIVER_ERROR_OS (-6)
#define DRIVER_ERROR_IO (-7)
#define DRIVER_ERROR_NO_MEMORY (-9)
#define DRIVER_ERROR_HARDWARE (-10)
#define DRIVER_ERROR_BAD_ARGUMENT (-11)
#define DRIVER_ERROR_UNEXPECTED (-12)
#define DRIVER_ERROR_FILE_FORMAT (-13)
#define DRIVER_ERROR_FILE_PATH (-14)
#define DRIVER_ERROR_IMAGE_TYPE (-15)
#define DRIVER_ERROR_WATCHDOG (-16)

/* Log levels. */
#define DRIVER_LOG_OFF 0
#define DRIVER_LOG_ERROR 1
#define DRIVER_LOG_WARNING 2
#define DRIVER_LOG_INFO 3
#define DRIVER_LOG_DETAIL 4
#define DRIVER_LOG_DEBUG 5
#define DRIVER_LOG_MAX 6

    typedef void (*driver_log_hook)(int32_t level, const char* format, va_list args);

    /* The text of a status ("Transport error"); "Unknown error" for codes not listed. */
    const char* driver_error_string(int32_t status);

    /* Level clamped to 0..6; the hook may be null. Set before the driver runs. */
    void driver_set_log(int32_t level, driver_log_hook hook);

    /* Calls the hook when 0 < level <= the stored level and a hook is set. */
    void driver_print_message(int32_t level, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    /* The driver's own version, "3.0.2". */
    const char* driver_version_string(void);

#ifdef __cplusplus
}
#endif

#endif

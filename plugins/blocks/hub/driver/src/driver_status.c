/* Status texts and the process-wide driver log. */
#include "Hub/driver_status.h"

#include <stddef.h>

/* Set once by the device block before any driver runs, then only read. */
static int32_t logLevel = DRIVER_LOG_OFF;
/* Stays null until driver_set_log installs a hook; driver_print_message drops its messages while
   it is null. */
static driver_log_hook logHook = NULL;

/* Returns string literals, so the result is never null and must not be freed. A code without its
   own case gets the text of the default branch. */
const char* driver_error_string(int32_t status)
{
    switch (status)
    {
    case DRIVER_SUCCESS:
        return "Success";
    case DRIVER_ERROR_UNSPECIFIED:
        return "Unspecified error";
    case DRIVER_ERROR_NOT_IMPLEMENTED:
        return "Not implemented";
    case DRIVER_ERROR_TRANSPORT:
        return "Transport error";
    case DRIVER_ERROR_TIMEOUT:
        return "Timeout, action did not complete in time";
    case DRIVER_ERROR_SIZE:
        return "Wrong size error";
    case DRIVER_ERROR_OS:
        return "Operating system failure";
    case DRIVER_ERROR_IO:
        return "Input/Output error";
    case DRIVER_ERROR_NO_MEMORY:
        return "Bad allocation";
    case DRIVER_ERROR_HARDWARE:
        return "Hardware error";
    case DRIVER_ERROR_BAD_ARGUMENT:
        return "Invalid arguments";
    case DRIVER_ERROR_UNEXPECTED:
        return "Unexpected error";
    case DRIVER_ERROR_FILE_FORMAT:
        return "Invalid file format";
    case DRIVER_ERROR_FILE_PATH:
        return "Invalid file path";
    case DRIVER_ERROR_IMAGE_TYPE:
        return "Unknown image type";
    case DRIVER_ERROR_WATCHDOG:
        return "Watchdog error";
    default:
        return "Unknown error";
    }
}

/* A level outside the range is pulled to the nearest bound instead of being refused. Either
   DRIVER_LOG_OFF or a null hook silences the log. */
void driver_set_log(int32_t level, driver_log_hook hook)
{
    if (level < DRIVER_LOG_OFF)
        level = DRIVER_LOG_OFF;
    if (level > DRIVER_LOG_MAX)
        level = DRIVER_LOG_MAX;
    logLevel = level;
    logHook = hook;
}

void driver_print_message(int32_t level, const char* format, ...)
{
    va_list args;
    /* logLevel is the highest level let through: with it at DRIVER_LOG_OFF nothing passes, and a
       message whose own level is DRIVER_LOG_OFF or lower is dropped at any setting. */
    if (level <= DRIVER_LOG_OFF || level > logLevel || logHook == NULL)
        return;
    va_start(args, format);
    /* The hook gets the open argument list and has to use it before it returns, because va_end
       follows. */
    logHook(level, format, args);
    va_end(args);
}

const char* driver_version_string(void)
{
    return "3.0.2";
}

/* The shared headers seen by a C99 compiler: the layouts it gives them,
 * which the C++ side compares with its own. */
#include "Hub/device_if.h"
#include "Hub/driver_status.h"
#include "Hub/sensor_types.h"

#include <stddef.h>

size_t hubTestLayoutC(int what)
{
    switch (what)
    {
    case 0:
        return sizeof(device_ops);
    case 1:
        return offsetof(device_ops, read_register_block);
    case 2:
        return sizeof(SensorEvent);
    case 3:
        return sizeof(kx51xx_fw_info);
    case 4:
        return offsetof(device_if, callback);
    case 5:
        return sizeof(SensorVector3Payload);
    default:
        return (size_t)DRIVER_ERROR_WATCHDOG;
    }
}

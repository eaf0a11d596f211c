/*
 * Holds the sample custom sensor as one C source text. The text leans on the generated prelude for
 * names it does not declare itself, such as default_subscribe() and default_set_period(). When it
 * runs, init() clears the state, subscribe_event() switches the sensors on, and each accelerometer
 * event then puts its largest axis into state.max and passes the struct to notify().
 */
#include "Hub/CustomSensorCode.h"

namespace Hub
{
namespace CustomSensorCode
{

// The string is created on the first call and lives until the program ends, so callers may keep
// the reference.
const std::string& getSample()
{
    // All that stands between the raw string's delimiters is program text, comments included, and
    // a closing parenthesis followed by a double quote would end it early. The handler starts each
    // event from acc->x rather than from the old maximum, so axes of 1.0, 0.5 and 0.25 give 1.0
    // whatever came before. The event is the whole struct: a further field would lengthen it, and
    // the format that decodes it would have to follow.
    static const std::string sample = R"(/*
 * Custom sensor sample.
 * Shows how to implement a custom virtual sensor.
 * This sample sends the largest of the three accelerometer axes.
 *
 * The sensor subscribes to the sensors it depends on, receives their events
 * in <name>_data_event() and sends events of its own with notify(). On the
 * desktop it runs on the events of the designer's "sensorHandle#" inputs;
 * in the firmware on those of the hub.
 * dbg_trace(text) and dbg_printf(format, ...) write to the log.
 */
#include "VSensorData.h"

/*
 * State of the sensor: the event it sends.
 * Static data keeps its value from one event to the next.
 */
static struct
{
    intq16_t max;
} state;

/*
 * Called once after the sensor is loaded.
 */
static void init()
{
    state.max = 0;
}

/*
 * Called when the first client subscribes: subscribe to the sensors this
 * sensor depends on. default_subscribe() subscribes to every sensor; one
 * sensor at a time:
 *     accelerometer_subscribe();
 *     magnetometer_subscribe();
 *     gyroscope_subscribe();
 *     gravity_subscribe();
 *     linear_acceleration_subscribe();
 *     rotation_vector_subscribe();
 *     game_rotation_vector_subscribe();
 *     uncal_gyroscope_subscribe();
 *     custom0_subscribe();
 */
static void subscribe_event()
{
    default_subscribe();
}

/*
 * Called when the last client leaves.
 */
static void unsubscribe_event()
{
    default_unsubscribe();
}

/*
 * One event of the accelerometer: x, y and z in Q16.
 */
static void accelerometer_data_event(uint32_t timestamp, void* data, uint16_t len)
{
    const accelerometer_data_t* acc = (const accelerometer_data_t*)data;
    assert(len == sizeof(accelerometer_data_t));
    state.max = acc->x;
    if (acc->y > state.max)
        state.max = acc->y;
    if (acc->z > state.max)
        state.max = acc->z;
    notify(timestamp, &state, sizeof(state));
}

/*
 * The events of the other sensors, with their data records:
 *     magnetometer_data_event          magnetometer_data_t
 *     orientation_data_event           orientation_data_t
 *     gyroscope_data_event             gyroscope_data_t
 *     pressure_data_event              pressure_data_t
 *     gravity_data_event               gravity_data_t
 *     linear_acceleration_data_event   linear_acceleration_data_t
 *     rotation_vector_data_event       rotation_vector_data_t
 *     uncal_gyroscope_data_event       uncal_gyroscope_data_t
 *     custom0_data_event ... custom7_data_event: the records of those sensors
 * each as
 * static void <name>_data_event(uint32_t timestamp, void* data, uint16_t len)
 */

/*
 * The period the clients ask for, in ms. Used on the hub only: not emulated
 * on the desktop.
 */
static void period_event(uint32_t period)
{
    default_set_period(period);
}

/*
 * The period asked of the accelerometer.
 */
static void accelerometer_period_event(uint32_t period)
{
}

/*
 * The other sensors, each as
 * static void <name>_period_event(uint32_t period)
 *     magnetometer_period_event
 *     gyroscope_period_event
 *     gravity_period_event
 *     ...
 */
)";
    return sample;
}

} // namespace CustomSensorCode
} // namespace Hub

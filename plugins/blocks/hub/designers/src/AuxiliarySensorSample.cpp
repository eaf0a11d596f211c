/*
 * Supplies the C source an auxiliary sensor designer starts with, held as one string that this
 * program hands out and does not run itself. In that text the driver part reaches the chip through
 * two hooks, and the bus part implements them. Control goes from init, which opens the bus, checks
 * the chip and creates the task, to subscribe_event, which starts a measurement and the task. Each
 * task run then reads the finished sample, notifies it and starts the next one, until
 * unsubscribe_event stops the task and powers the chip down.
 */
#include "Hub/AuxiliarySensorSample.h"

namespace Hub
{

// The string is built on the first call, and later calls return the same object. C++ makes that
// first construction safe when several threads call at once.
const std::string& getAuxiliarySensorSample()
{
    // The raw literal keeps line breaks, quotes and backslashes as written, so the C text needs no
    // escapes, but a closing parenthesis followed directly by a double quote would end it early.
    // In the text, each axis is a low byte then a high byte: 0xFE and 0xFF combine to 0xFFFE,
    // which is -2 as int16_t. A requested period of 5 ms is raised to 8, while 20 stays 20.
    static const std::string sample = R"(/*
 * Auxiliary sensor sample.
 * Showing how to implement an auxiliary sensor by using I2C bus.
 *
 * The sample drives an AK09911 magnetometer wired to the auxiliary I2C bus
 * of the hub. That magnetometer is already supported by the built-in
 * firmware: do not start the built-in magnetometer while this sample runs,
 * both would drive the same chip.
 */

/*
 * Magnetometer driver.
 * The driver knows the chip's registers and modes. It reaches the chip only
 * through the two hooks below, so it does not depend on the bus.
 */
#define AK09911_REG_WIA1 0x00   /* company id, reads 0x48 */
#define AK09911_REG_WIA2 0x01   /* device id, reads 0x05 */
#define AK09911_REG_HXL 0x10    /* first of the 8 bytes of one sample */
#define AK09911_REG_CNTL2 0x31  /* measurement mode */

#define AK09911_WIA1_VALUE 0x48
#define AK09911_WIA2_VALUE 0x05

#define AK09911_MODE_POWER_DOWN 0x00
#define AK09911_MODE_SINGLE 0x01

#define AK09911_SAMPLE_BYTES 8
#define AK09911_MIN_PERIOD_MS 8

static int ak09911_read_reg(uint8_t reg, uint8_t* data, uint8_t len);
static int ak09911_write_reg(uint8_t reg, uint8_t value);

/* Returns 0 when the chip answers with its identity. */
static int ak09911_check(void)
{
    uint8_t id[2] = {0, 0};
    if (ak09911_read_reg(AK09911_REG_WIA1, id, 2) != 0)
        return -1;
    if (id[0] != AK09911_WIA1_VALUE || id[1] != AK09911_WIA2_VALUE)
        return -1;
    return 0;
}

/* Starts one measurement; the chip goes back to power-down after it. */
static int ak09911_start(void)
{
    return ak09911_write_reg(AK09911_REG_CNTL2, AK09911_MODE_SINGLE);
}

static int ak09911_stop(void)
{
    return ak09911_write_reg(AK09911_REG_CNTL2, AK09911_MODE_POWER_DOWN);
}

/* One sample: x, y and z, each from a low and a high byte. */
static int ak09911_read(int16_t xyz[3])
{
    uint8_t raw[AK09911_SAMPLE_BYTES];
    int axis;
    if (ak09911_read_reg(AK09911_REG_HXL, raw, AK09911_SAMPLE_BYTES) != 0)
        return -1;
    for (axis = 0; axis < 3; axis++)
        xyz[axis] = (int16_t)(raw[2 * axis] | (raw[2 * axis + 1] << 8));
    return 0;
}

/*
 * Bus and task.
 * The hooks use the hub's auxiliary I2C service. The task service calls the
 * task code periodically once the task is started.
 */
#define AUX_I2C_BUS VLT_AUX_I2C_NUM_0
#define AK09911_I2C_ADDRESS 0x0C

static vlt_shext_task_t magnetometer_task;

static int ak09911_read_reg(uint8_t reg, uint8_t* data, uint8_t len)
{
    return vlt_shext_aux_i2c_read_reg(AUX_I2C_BUS, AK09911_I2C_ADDRESS, reg, data, len);
}

/*
 * KX51nn devices do not end an I2C write cleanly on their own: one read
 * after every write works around that hardware limitation.
 */
static int ak09911_write_reg(uint8_t reg, uint8_t value)
{
    uint8_t dummy;
    int status = vlt_shext_aux_i2c_write_reg(AUX_I2C_BUS, AK09911_I2C_ADDRESS, reg, &value, 1);
    vlt_shext_aux_i2c_read_reg(AUX_I2C_BUS, AK09911_I2C_ADDRESS, AK09911_REG_WIA1, &dummy, 1);
    return status;
}

/*
 * Task code.
 * Reads the sample measured since the last run, sends it to the sensor's
 * clients with the time it was taken, and starts the next measurement.
 */
static void magnetometer_task_run(void* context)
{
    int16_t xyz[3];
    uint32_t now = vlt_shext_get_systick();
    (void)context;
    if (ak09911_read(xyz) == 0)
        notify(now, xyz, sizeof(xyz));
    ak09911_start();
}

/*
 * Sensor interface.
 * The firmware calls these four functions of every auxiliary sensor.
 */

/* Once at start-up: 0 when the sensor can be used, -1 when it cannot. */
int init(void)
{
    if (vlt_shext_aux_i2c_init(AUX_I2C_BUS, VLT_SHEXT_AUX_I2C_CLK_400KHZ) != 0)
        return -1;
    if (ak09911_check() != 0)
        return -1;
    if (vlt_shext_task_create(&magnetometer_task, magnetometer_task_run, 0) != 0)
        return -1;
    return 0;
}

/* The first client subscribed: measure, and run the task 10 ms later. */
void subscribe_event(void)
{
    ak09911_start();
    vlt_shext_task_start(&magnetometer_task, 10);
}

/* The last client left. */
void unsubscribe_event(void)
{
    vlt_shext_task_stop(&magnetometer_task);
    ak09911_stop();
}

/*
 * The period the clients ask for, in ms: the smallest of their periods.
 * The magnetometer cannot measure faster than every 8 ms.
 */
void period_event(uint32_t period)
{
    if (period < AK09911_MIN_PERIOD_MS)
        period = AK09911_MIN_PERIOD_MS;
    vlt_shext_task_set_period(&magnetometer_task, period);
}
)";
    // The reference stays valid until static objects are destroyed at program exit, so callers
    // need not copy the text to keep it during normal running.
    return sample;
}

} // namespace Hub

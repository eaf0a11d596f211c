/*
 * Feeds a logger's serial bytes into the stream cutter and turns whole frames into pin values.
 * Each pass reads at most one byte, asks the stream for a frame and, if the frame counter accepts
 * it, publishes all six pins with one time. Setting "Connect" opens or releases the channel, and a
 * null channel makes a pass do nothing. A failed read goes through the same property, so every
 * disconnection ends in onConnect.
 */
#include "Weft/Blocks/Qrec2/QREC2BT.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Core/Synchronizer.h"

#include "Poco/DeviceIO/Serial/SerialChannel.h"
#include "Poco/DeviceIO/Serial/SerialConfig.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Qrec2
{
namespace
{

constexpr int kCounterMax = 65535;
constexpr int kBaudRate = 115200;
constexpr int kReadTimeout = 10;
constexpr int kBufferSize = 4096;
// The frame has no battery field: the pin says "full".
constexpr double kBatteryCode = 7.0;

// Gives a pin its final 1-row shape, because publish() writes elements by index and does not
// resize.
void shape(Core::OutputPin<CvxMatrixXd>& pin, int columns)
{
    pin.data() = CvxMatrixXd::Zero(1, columns);
}

} // namespace

QREC2BT::QREC2BT(const std::string& name)
    : Filter(name, true), _accelerometer("3a", this), _magnetometer("3m", this),
      _gyroscope("3g", this), _frame("Frame", this), _button("Button", this),
      _battery("Battery", this), _connect("Connect", &properties()), _port("Port", &properties()),
      _frequency("Frequency", &properties()), _frameCounter(kCounterMax, 0.0)
{
    for (Core::OutputPin<CvxMatrixXd>* pin :
         {&_accelerometer, &_magnetometer, &_gyroscope, &_frame})
        shape(*pin, 3);
    shape(_button, 1);
    shape(_battery, 1);
    // These first values are set before the validator and the callback are attached, so they open
    // no port and leave _sampleRate alone.
    _connect.set(false);
    _connect.setIsSerializable(false);
    _port.set("");
    for (const char* choice : {"50 Hz", "100 Hz", "200 Hz"})
        _frequency.addChoice(choice);
    _frequency.set(Freq200Hz);
    _connect.setValidator(Core::ValueProperty<bool>::Validator(this, &QREC2BT::onConnect));
    _frequency.setCallback(
        Core::AbstractProperty::ChangeCallback(this, &QREC2BT::onFrequencyChanged));
}

QREC2BT::~QREC2BT()
{
    // Setting "Connect" runs onConnect, and an exception leaving a destructor would end the
    // program, so it is caught and logged here.
    try
    {
        _connect.set(false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, std::string("closing the port: ") + error.what());
    }
    _stream.clear();
    _channel = nullptr;
}

// Runs as the validator, while _connect still holds the old value. Only a real change acts: true
// on an open connection keeps the channel. If openPort() throws, "Connect" stays false and "Port"
// stays writable.
void QREC2BT::onConnect(const bool& value)
{
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    const bool current = _connect.get();
    if (value && !current)
    {
        openPort();
        // Bytes of an earlier connection must not join the new stream.
        _stream.clear();
        // The name stays fixed while connected, so the log line of a lost link names the port that
        // was opened.
        _port.setIsWritable(false);
    }
    else if (!value && current)
    {
        _channel = nullptr;
        _port.setIsWritable(true);
    }
}

void QREC2BT::openPort()
{
    const std::string port = _port.get();
    Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> config(
        new Poco::DeviceIO::Serial::SerialConfig(port, kBaudRate, 8, 'N', 0, 0, 0, 0x13, 0x19,
                                                 false, 0x04, kBufferSize, kReadTimeout));
    // Assigned only when the constructor succeeds; a throw leaves _channel null.
    _channel = new Poco::DeviceIO::Serial::SerialChannel(config);
}

void QREC2BT::onFrequencyChanged()
{
    // The rate only scales the time stamps and fills the third "Frame" element; nothing is sent to
    // the device.
    switch (_frequency.get())
    {
    case Freq50Hz:
        _sampleRate = 50;
        break;
    case Freq100Hz:
        _sampleRate = 100;
        break;
    default:
        _sampleRate = 200;
        break;
    }
}

void QREC2BT::processData()
{
    if (!_channel)
        return;
    try
    {
        // An idle line costs a pass at most the read time-out and yields no byte, which is not a
        // failure.
        _channel->readString(_read, 1);
    }
    catch (const std::exception& error)
    {
        onReadFailure(error.what());
        return;
    }
    if (_read.size() == 1)
        _stream.append(_read);
    Qrec2Frame frame;
    if (!_stream.next(frame))
        return;
    // A repeated counter is refused, and so is the very first frame, which only gives the count
    // its start.
    if (_frameCounter.update(static_cast<int>(frame.counter)))
        publish(frame);
}

void QREC2BT::publish(const Qrec2Frame& frame)
{
    Core::OutputPin<CvxMatrixXd>* const sensors[] = {&_accelerometer, &_magnetometer, &_gyroscope};
    for (std::size_t sensor = 0; sensor < 3; ++sensor)
    {
        CvxMatrixXd& value = sensors[sensor]->data();
        // The nine values lie sensor by sensor: the magnetometer's z is sensor 1, axis 2, so
        // values[5]. They go out as raw counts, unscaled.
        for (std::size_t axis = 0; axis < 3; ++axis)
            value(0, static_cast<Eigen::Index>(axis)) = frame.values[3 * sensor + axis];
    }
    _button.data()(0, 0) = (frame.status & 1) ? 1.0 : 0.0;
    _battery.data()(0, 0) = kBatteryCode;
    const double count = static_cast<double>(_frameCounter.frameNumber());
    CvxMatrixXd& info = _frame.data();
    info(0, 0) = count;
    info(0, 1) = _frameCounter.lossRatio();
    info(0, 2) = _sampleRate;
    // Time comes from the frame count, not from a clock, so lost frames leave a gap: count 300 at
    // 100 Hz is 3.0 s.
    const double time = count / _sampleRate;
    for (Core::OutputPin<CvxMatrixXd>* pin :
         {&_accelerometer, &_magnetometer, &_gyroscope, &_frame, &_button, &_battery})
        pin->flush(time);
}

void QREC2BT::onReadFailure(const std::string& reason)
{
    // Logged before disconnecting. Once _channel is null later passes return early, so a lost link
    // gives a single line.
    logBlockError(*this, "Link to " + _port.unsafeGet() + " lost (" + reason + "): disconnected");
    try
    {
        _connect.set(false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, error.what());
    }
}

} // namespace Qrec2
} // namespace Blocks
} // namespace Weft

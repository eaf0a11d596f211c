#include "Weft/Blocks/Bluetooth/FilterTMBL2BlueTooth.h"

#include "Tidelink/Tumblet2Sample.h"
#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/Bluetooth/BtPortList.h"
#include "Weft/Blocks/Bluetooth/BtPortOpener.h"
#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"
#include "Weft/Blocks/PropertyRange.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{
namespace
{

constexpr int kTumblet2BtTimeout = 200;
constexpr int kTumblet2BtCounterMax = 65535;

void shapeRow(Core::OutputPin<CvxMatrixXd>& pin, int columns)
{
    pin.data() = CvxMatrixXd::Zero(1, columns);
}

} // namespace

std::vector<std::string> FilterTMBL2BlueTooth::listSerialPorts()
{
    return BtPortList::names();
}

FilterTMBL2BlueTooth::FilterTMBL2BlueTooth(const std::string& name)
    : Filter(name, true), _accelerometer("3a", this), _magnetometer("3m", this),
      _frame("Frame", this), _button("Button", this), _battery("Battery", this),
      _port("Port", &properties()), _connect("Connect", &properties()), _led("Led", &properties()),
      _transmission("Transmission", &properties()), _frequency("Frequency", &properties()),
      _frameCounter(kTumblet2BtCounterMax, 0.0)
{
    shapeRow(_accelerometer, 3);
    shapeRow(_magnetometer, 3);
    shapeRow(_frame, 3);
    shapeRow(_button, 1);
    shapeRow(_battery, 1);
    for (const std::string& port : listSerialPorts())
        _port.addChoice(port);
    _port.set(0);
    _connect.set(false);
    _connect.setIsSerializable(false);
    _led.set(true);
    _transmission.set(false);
    _transmission.setIsSerializable(false);
    setRange(_frequency, 25, 200, 25, 100);
    const bool ports = !_port.getChoices().empty();
    PodBlocks::setWritable(_connect, ports);
    PodBlocks::setWritable(_port, ports);
    PodBlocks::setWritable(_led, false);
    PodBlocks::setWritable(_transmission, false);
    _connect.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTMBL2BlueTooth::onConnect));
    _led.setValidator(Core::ValueProperty<bool>::Validator(this, &FilterTMBL2BlueTooth::onLed));
    _transmission.setValidator(
        Core::ValueProperty<bool>::Validator(this, &FilterTMBL2BlueTooth::onTransmission));
}

FilterTMBL2BlueTooth::~FilterTMBL2BlueTooth()
{
    try
    {
        PodBlocks::forceSet(_connect, false);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, std::string("closing the pod: ") + error.what());
    }
    _pod.reset();
    _protocol.setChannel(nullptr);
}

void FilterTMBL2BlueTooth::onConnect(const bool& value)
{
    if (value == _connect.get())
        return;
    if (value)
        connect();
    else
        disconnect();
}

void FilterTMBL2BlueTooth::connect()
{
    const std::vector<std::string>& choices = _port.getChoices();
    const unsigned index = _port.get();
    if (index >= choices.size())
        throw Poco::NotFoundException("No serial port to connect to");
    Poco::AutoPtr<Poco::DeviceIO::Serial::SerialConfig> config =
        podPortConfig(choices[index], kTumblet2BtTimeout);
    _protocol.setChannel(BtPortOpener::open(*config));
    try
    {
        _pod.reset(new Tidelink::Tumblet2BlueTooth(_protocol));
        int major = 0;
        int minor = 0;
        _pod->getFirmwareVersion(major, minor);
    }
    catch (...)
    {
        _pod.reset();
        _protocol.setChannel(nullptr);
        throw Poco::IOException("Could not connect to Tumblet");
    }
    PodBlocks::setWritable(_port, false);
    PodBlocks::setWritable(_transmission, true);
    PodBlocks::setWritable(_led, true);
}

void FilterTMBL2BlueTooth::disconnect()
{
    try
    {
        PodBlocks::forceSet(_transmission, false);
    }
    catch (const Poco::Exception& error)
    {
        // A pod out of reach cannot be told to stop; its port is let go all the same.
        logBlockError(*this, error.displayText());
        _pod.reset();
        PodBlocks::forceSet(_transmission, false);
    }
    PodBlocks::setWritable(_port, true);
    PodBlocks::setWritable(_transmission, false);
    PodBlocks::setWritable(_led, false);
    _pod.reset();
    _protocol.setChannel(nullptr);
}

void FilterTMBL2BlueTooth::onTransmission(const bool& value)
{
    if (value == _transmission.get())
        return;
    if (value)
    {
        try
        {
            if (!_pod)
                throw Poco::IllegalStateException("not connected");
            _pod->setFrequency(static_cast<unsigned>(_frequency.get()));
            _pod->setState(1);
            _frameCounter.reset();
            PodBlocks::setWritable(_led, false);
            PodBlocks::setWritable(_frequency, false);
        }
        catch (...)
        {
            throw Poco::IOException("Could not start tx");
        }
        return;
    }
    Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
    try
    {
        if (_pod)
            _pod->setState(0);
        PodBlocks::setWritable(_led, true);
        PodBlocks::setWritable(_frequency, true);
    }
    catch (...)
    {
        throw Poco::IOException("Could not stop tx");
    }
}

void FilterTMBL2BlueTooth::onLed(const bool& value)
{
    if (!_pod)
        return;
    try
    {
        _pod->setLedEnabled(value);
    }
    catch (...)
    {
        throw Poco::IOException("Could not change led status");
    }
}

void FilterTMBL2BlueTooth::processData()
{
    if (!_transmission.get() || !_pod)
        return;
    std::string payload;
    if (!_pod->readFrame(payload))
        return;
    const Tidelink::Tumblet2Sample sample = Tidelink::Tumblet2Sample::decode(payload);
    if (sample.kind != 0 || !_frameCounter.update(sample.counter))
        return;
    const int frequency = _frequency.get();
    const double count = static_cast<double>(_frameCounter.frameNumber());
    for (Eigen::Index axis = 0; axis < 3; ++axis)
    {
        _accelerometer.data()(0, axis) = sample.accelerometer[static_cast<std::size_t>(axis)];
        _magnetometer.data()(0, axis) = sample.magnetometer[static_cast<std::size_t>(axis)];
    }
    CvxMatrixXd& frame = _frame.data();
    frame(0, 0) = count;
    frame(0, 1) = _frameCounter.lossRatio();
    frame(0, 2) = frequency;
    _button.data()(0, 0) = sample.button;
    _battery.data()(0, 0) = sample.batteryCode;
    const double time = count / frequency;
    for (Core::OutputPin<CvxMatrixXd>* pin :
         {&_accelerometer, &_magnetometer, &_frame, &_button, &_battery})
        pin->flush(time);
}

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft

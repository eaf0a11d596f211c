// The QREC2 data logger on a Bluetooth serial port: "Connect" opens the port
// named by "Port"; each pass reads at most one byte, and every whole new
// frame goes to the six pins, stamped with its unwrapped count divided by
// the rate chosen in "Frequency". Nothing is ever sent to the logger.
//
// Locking: the channel, the stream and the frame counter are touched only by
// processData (the flow's worker, holding the run lock) or by the "Connect"
// validator and the "Frequency" callback (under the engine's disabler lock).
#pragma once

#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Blocks/Qrec2/Qrec2Stream.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumEnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/ValueProperty.h"

#include "Poco/DeviceIO/Channel.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace Weft
{
namespace Blocks
{
namespace Qrec2
{

class QREC2BT : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(QREC2BT)

    enum Freq
    {
        Freq50Hz,
        Freq100Hz,
        Freq200Hz
    };

    explicit QREC2BT(const std::string& name);
    ~QREC2BT() override;

    void processData() override;

    bool isConnected() const { return !_channel.isNull(); }
    int getSampleRate() const { return _sampleRate; }
    // Bytes waiting in the receive buffer, for the benchmark.
    std::size_t getBacklog() const { return _stream.buffered(); }

private:
    void onConnect(const bool& value);
    void onFrequencyChanged();
    void openPort();
    void publish(const Qrec2Frame& frame);
    // A failed read: the link is gone.
    void onReadFailure(const std::string& reason);

    Core::OutputPin<CvxMatrixXd> _accelerometer;
    Core::OutputPin<CvxMatrixXd> _magnetometer;
    Core::OutputPin<CvxMatrixXd> _gyroscope;
    Core::OutputPin<CvxMatrixXd> _frame;
    Core::OutputPin<CvxMatrixXd> _button;
    Core::OutputPin<CvxMatrixXd> _battery;
    Core::ValueProperty<bool> _connect;
    Core::ValueProperty<std::string> _port;
    Core::EnumEnumProperty<Freq, std::string> _frequency;
    Poco::AutoPtr<Poco::DeviceIO::Channel> _channel;
    std::string _read;
    Qrec2Stream _stream;
    PodBlocks::PodFrameCounter _frameCounter;
    int _sampleRate = 200;
};

} // namespace Qrec2
} // namespace Blocks
} // namespace Weft

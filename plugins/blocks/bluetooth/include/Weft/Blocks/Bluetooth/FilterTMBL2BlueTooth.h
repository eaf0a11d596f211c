// One generation-2 pod on a Bluetooth serial port chosen from the ports found
// when the block is made: "Connect" opens it and checks the pod,
// "Transmission" starts and stops streaming, and each pass decodes the next
// new frame into the accelerometer, magnetometer, frame, button and battery
// pins.
//
// Locking: the protocol, the pod and the frame counter are touched only by
// processData (the flow's worker, holding the run lock) or by property
// validators (under the engine's disabler lock on the flow).
#pragma once

#include "Tidelink/Protocol.h"
#include "Tidelink/Tumblet2BlueTooth.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Core/CvxMatrixXd.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

class FilterTMBL2BlueTooth : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterTMBL2BlueTooth)

    explicit FilterTMBL2BlueTooth(const std::string& name);
    ~FilterTMBL2BlueTooth() override;

    void processData() override;

    // The serial ports offered, as at construction.
    static std::vector<std::string> listSerialPorts();
    bool isConnected() const { return _pod != nullptr; }

private:
    void onConnect(const bool& value);
    void onTransmission(const bool& value);
    void onLed(const bool& value);
    void connect();
    void disconnect();

    Core::OutputPin<CvxMatrixXd> _accelerometer;
    Core::OutputPin<CvxMatrixXd> _magnetometer;
    Core::OutputPin<CvxMatrixXd> _frame;
    Core::OutputPin<CvxMatrixXd> _button;
    Core::OutputPin<CvxMatrixXd> _battery;
    Core::EnumProperty<std::string> _port;
    Core::ValueProperty<bool> _connect;
    Core::ValueProperty<bool> _led;
    Core::ValueProperty<bool> _transmission;
    Core::RangeProperty<int> _frequency;
    Tidelink::Protocol _protocol;
    std::unique_ptr<Tidelink::Tumblet2BlueTooth> _pod;
    PodBlocks::PodFrameCounter _frameCounter;
};

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft

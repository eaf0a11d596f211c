// One VKTNRPLz pod on a Bluetooth serial port: "Connect" opens the port and
// checks the pod, "Tx" starts and stops its streaming, and each pass
// publishes the next new frame on "data" as a 51-byte tagged record.
//
// Locking: the protocol, the pod, the frame counter and the battery window
// are touched only by processData (the flow's worker, holding the run lock)
// or by property validators (under the engine's disabler lock on the flow).
#pragma once

#include "Tidelink/Protocol.h"
#include "Tidelink/TumbletVKTNRPLz.h"
#include "Util/System/SlidingWindowStats.h"
#include "Weft/Blocks/BlockType.h"
#include "Weft/Blocks/PodBlocks/PodFrameCounter.h"
#include "Weft/Core/EnumProperty.h"
#include "Weft/Core/FileNameProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/OutputPin.h"
#include "Weft/Core/RangeProperty.h"
#include "Weft/Core/StringProperty.h"
#include "Weft/Core/ValueProperty.h"

#include <memory>
#include <string>

namespace Poco
{
class Logger;
}

namespace Weft
{
namespace Blocks
{
namespace Bluetooth
{

// The record of one frame: a tag byte per field (high nibble: field number,
// low nibble: 1, 5, 9 or 0xD for 1, 2, 4 or 8 value bytes), values
// little-endian. payload is the pod's 29 bytes.
std::string vktnrplzRecord(const std::string& payload, int frequency, unsigned count,
                           double batteryPercent);

class FilterTMBLVKTNRPLz : public Core::Filter
{
public:
    WEFT_BLOCK_TYPE(FilterTMBLVKTNRPLz)

    explicit FilterTMBLVKTNRPLz(const std::string& name);
    ~FilterTMBLVKTNRPLz() override;

    void processData() override;

    bool isConnected() const;
    bool isStreaming() const;

private:
    void onConnect(const bool& value);
    void onTx(const bool& value);
    void onLed(const bool& value);
    void onAutoPowerOff(const unsigned& index);
    void connect();
    void openPort();
    void startTx();
    void stopTx();
    // Deletes the pod, then takes channel and log from the protocol.
    void closePort() noexcept;
    void refreshPropertyAccess();
    void publishFrame(const std::string& payload);

    Core::OutputPin<std::string> _data;
    PodBlocks::PodFrameCounter _frameCounter;
    Util::System::SlidingWindowStats _batteryWindow;
    Core::ValueProperty<bool> _connect;
    Core::ValueProperty<bool> _tx;
    Core::ValueProperty<std::string> _port;
    Core::RangeProperty<int> _frequency;
    Core::ValueProperty<bool> _led;
    Core::EnumProperty<std::string> _autoPowerOff;
    Core::FileNameProperty _logFile;
    Core::StringProperty _firmware;
    Tidelink::Protocol _protocol;
    std::unique_ptr<Tidelink::TumbletVKTNRPLz> _pod;
    Poco::Logger* _logger = nullptr; // the protocol log while connected with one
    bool _firstConnection = true;
};

} // namespace Bluetooth
} // namespace Blocks
} // namespace Weft

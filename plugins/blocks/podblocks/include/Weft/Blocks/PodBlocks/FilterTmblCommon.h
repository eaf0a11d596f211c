// The link of every pod block: opens and closes the USB radio controller,
// keeps the pod serial list, pairs pods, starts and stops streaming, and in
// each pass reads one data frame for the generation block to decode. A
// generation block supplies its pods, pins, frame layout, calibration and
// limits, and sets "connection" to false in its destructor.
//
// Locking: the controller, the pods and every member below are touched only
// by processData (the flow's worker, holding the run lock) or by property
// reactions (under the engine's disabler lock on the flow), never at once.
#pragma once

#include "Tidelink/Controller.h"
#include "Tidelink/Protocol.h"
#include "Tidelink/TumbletRF.h"
#include "Weft/Blocks/ForceSet.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/Filter.h"
#include "Weft/Core/ValueProperty.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
class Logger;
}

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

class FilterTmblCommon : public Core::Filter
{
public:
    ~FilterTmblCommon() override;

    // Reads and decodes one frame while streaming; a lost link disconnects.
    void processData() override;

    virtual bool readPodVersion(unsigned serial, int& a, int& b, int& c) = 0;
    virtual bool isCompatiblePod(unsigned serial) = 0;
    virtual unsigned maxPods(int frequency) const = 0;
    bool isConnected() const { return _pController != nullptr; }
    Tidelink::Controller* getController() { return _pController.get(); }
    const Tidelink::Controller* getController() const { return _pController.get(); }
    // Poco::IOException "Error while accessing the tmbl" for a serial without a pod object.
    virtual Tidelink::TumbletRF* getPod(unsigned serial) = 0;
    virtual const Tidelink::TumbletRF* getPod(unsigned serial) const = 0;
    // Validator of "serial": refuses a list larger than maxPods() at the
    // current frequency before anything changes.
    virtual void parseSerialList(const std::string& text);
    virtual void readCalib() = 0;
    virtual void writeCalib() = 0;
    // Pod objects for the serials (nothing without a controller), then refreshPropertyAccess().
    virtual void createPods(const std::vector<unsigned>& serials) = 0;
    // One pin group per serial, slot = position; clears _podsChecked for a
    // new serial; then refreshPropertyAccess().
    virtual void createPins(const std::vector<unsigned>& serials) = 0;
    // Refuses a start by throwing.
    virtual void configurePods() = 0;
    virtual void updatePropertyAccess(bool connected, bool streaming, bool noPods);
    virtual void refreshPropertyAccess();
    virtual void applySensorOptions(unsigned serial);
    virtual void resetBatteryFilters() = 0;
    // 0: 16-byte payloads, 1: 22-byte payloads.
    virtual int frameMode() const = 0;
    virtual void decodeFrame(const std::string& payload) = 0;

    bool isStreaming() const;

protected:
    explicit FilterTmblCommon(const std::string& name);

    // For the generation's destructor: stops streaming and closes the
    // controller, whatever fails.
    void shutDown() noexcept;

    void connect();
    void disconnect();
    void startTransmission();
    void stopTransmission() noexcept;

    void tunePods(int channel);
    void tunePod(unsigned serial, int channel, std::string& errors);
    void tuneSinglePod(unsigned serial);
    void restorePodChannels() noexcept;
    // work() with the pod and the controller moved to a quiet channel, then
    // both back on channel index 0. On any failure they go back too and
    // Poco::IOException failure is thrown (the cause goes to the log).
    void onSinglePod(unsigned serial, const std::string& failure,
                     const std::function<void()>& work);

    void applySerialList(const std::vector<unsigned>& serials);
    // Calls change(pod) on every listed pod; the failures, each entry
    // " 0x<serial> : <reason>", go into one Poco::IOException.
    void changeEveryPod(const std::function<void(Tidelink::TumbletRF&)>& change);
    // Validator body of "Led".
    void setPodLeds(bool on);
    void setSerialList(const std::vector<unsigned>& serials);

    const Core::ValueProperty<std::string>& serialProperty() const { return _serial; }

    Tidelink::Protocol& protocol() { return _protocol; }

    std::vector<Tidelink::TumbletRF*> _tunedPods;
    // Where _tunedPods were sent: the controller goes there to call them back.
    int _tunedChannel = -1;
    std::map<unsigned, int> _podIndex;
    std::map<unsigned, int> _slotIndex;
    std::vector<unsigned> _podSerials;
    std::vector<unsigned> _pinSerials;
    bool _podsChecked = false;
    bool _controllerFault = false;
    unsigned _failedReads = 0;
    std::string _logFile;
    std::string _podFirmware;
    std::string _controllerFirmware;
    std::string _controllerHardware;
    std::string _controllerSerial;
    int _channel = 1;
    int _frequency = 200;

private:
    void onConnectionChanged(const bool& value);
    void onTransmissionChanged(const bool& value);
    void onPairing();
    // Opens the channel (and the log), makes the controller; Poco errors
    // become "Controller error (...)".
    void openController();
    // Deletes the controller and takes channel and log from the protocol.
    void closeController() noexcept;
    bool configureController(int& major, int& minor);
    void readControllerInformation(int major, int minor);
    void startPods(std::vector<Tidelink::TumbletRF*>& started);

    Core::ValueProperty<bool> _connection;
    Core::ValueProperty<bool> _transmission;
    Core::ValueProperty<std::string> _serial;
    Core::CommandProperty _pairing;
    Tidelink::Protocol _protocol;
    std::unique_ptr<Tidelink::Controller> _pController;
    int _controllerGeneration = 0;
    Poco::Logger* _logger = nullptr; // the protocol log while connected
};

// Shared with the other device families.
using Blocks::forceSet;

// Announces a change of the writable flag only.
template <class Property> void setWritable(const Property& property, bool writable)
{
    if (property.isWritable() != writable)
        property.setIsWritable(writable);
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

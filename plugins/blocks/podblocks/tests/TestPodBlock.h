// A pod generation made for the tests of the common pod block: plain
// generation-2 pod objects, no pins, a decoder that keeps the payloads, and
// hooks that tell the test when the generation steps run.
#pragma once

#include "Tidelink/Tumblet2.h"
#include "Weft/Blocks/PodBlocks/FilterTMBLBase.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/PodBlocks/SerialIndexed.h"

#include <Poco/Exception.h>

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace PodBlockTest
{

// A generation-2 pod whose firmware may lack the LED and auto-power options.
class TestPod : public Tidelink::Tumblet2
{
public:
    // The options are fixed for the object's life; a test that wants other answers needs a new pod
    // object.
    TestPod(Tidelink::Controller* controller, unsigned serial, bool options)
        : Tumblet2(controller, serial), _options(options)
    {
    }
    bool supportsAutoPower() override { return _options; }
    bool supportsLed() override { return _options; }

private:
    bool _options;
};

// Each overridden step reports its name through onStep before it does anything else, so a test can
// follow the order of the steps or act in the middle of one. Failures are chosen beforehand
// through the public fields. The pod objects and groups stay public so that a test can look at
// them directly.
class TestPodBlock : public Weft::Blocks::PodBlocks::FilterTMBLBase
{
public:
    explicit TestPodBlock(const std::string& name = "pods") : FilterTMBLBase(name)
    {
        refreshPropertyAccess();
    }
    // Must run here and not be left to the base destructor: by then the overrides, the mutex and
    // the payload list of this class would be gone, while the flow's worker may still deliver a
    // frame.
    ~TestPodBlock() override { shutDown(); }

    const char* getType() const override { return "TestPodBlock"; }

    bool readPodVersion(unsigned serial, int& a, int& b, int& c) override
    {
        // A temporary pod object is enough, so the version can be read for a serial that has no
        // entry in pods yet.
        Tidelink::Tumblet2 pod(getController(), serial);
        return pod.tryReadVersionFields(a, b, c);
    }
    bool isCompatiblePod(unsigned serial) override
    {
        return Tidelink::Tumblet2(getController(), serial).checkSerialNumber(serial);
    }
    unsigned maxPods(int /*frequency*/) const override { return podLimit; }
    Tidelink::TumbletRF* getPod(unsigned serial) override
    {
        // The index maps a serial to a position in pods, so both must change together. A serial
        // that is not listed ends in an exception, never in a null pointer from a missing entry.
        const auto found = _podIndex.find(serial);
        if (found == _podIndex.end())
            throw Poco::IOException("Error while accessing the tmbl");
        return pods[static_cast<std::size_t>(found->second)].get();
    }
    const Tidelink::TumbletRF* getPod(unsigned serial) const override
    {
        // Casting const away is harmless because the other overload only looks up and changes
        // nothing.
        return const_cast<TestPodBlock*>(this)->getPod(serial);
    }
    void readCalib() override { step("calibration"); }
    void writeCalib() override { step("write calibration"); }
    void createPods(const std::vector<unsigned>& serials) override
    {
        // Without a controller the existing pod objects and their index stay untouched.
        if (!getController())
            return;
        Weft::Blocks::PodBlocks::followSerials(pods, _podIndex, serials,
                                               [this](unsigned serial) {
                                                   // withoutOptions is read at this moment, so a test
                                                   // has to fill it before the pod is created; a later
                                                   // change does not reach a pod that already exists.
                                                   return std::make_unique<TestPod>(
                                                       getController(), serial,
                                                       withoutOptions.count(serial) == 0);
                                               });
        refreshPropertyAccess();
    }
    void createPins(const std::vector<unsigned>& serials) override
    {
        // A group is nothing but its serial on the heap, enough to follow which slot belongs to
        // which pod. _podsChecked is cleared only when followSerials returns true, and otherwise
        // keeps its value.
        if (Weft::Blocks::PodBlocks::followSerials(groups, _slotIndex, serials,
                                                   [](unsigned serial)
                                                   { return std::make_unique<unsigned>(serial); }))
            _podsChecked = false;
        refreshPropertyAccess();
    }
    void configurePods() override
    {
        // Reported before the failure is thrown, so a test also sees the attempt that was refused.
        // An empty configureFailure means success.
        step("configure");
        if (!configureFailure.empty())
            throw Poco::NoPermissionException(configureFailure);
    }
    void applySensorOptions(unsigned serial) override
    {
        step("options");
        // The failure hits one serial only; with the default of 0, pods with other serials pass.
        if (serial == failingOptions)
            throw Poco::IOException("options refused");
    }
    void resetBatteryFilters() override { step("battery"); }
    int frameMode() const override { return mode; }
    void decodeFrame(const std::string& payload) override
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _payloads.push_back(payload);
    }

    std::vector<std::string> payloads() const
    {
        // Returns a copy made under the lock, so the caller can go through it while the worker
        // keeps adding payloads.
        std::lock_guard<std::mutex> lock(_mutex);
        return _payloads;
    }
    // Slots by serial and pod-object positions, as the block keeps them.
    const std::map<unsigned, int>& slots() const { return _slotIndex; }
    const std::map<unsigned, int>& podPositions() const { return _podIndex; }
    const std::vector<unsigned>& podSerials() const { return _podSerials; }
    const std::vector<unsigned>& pinSerials() const { return _pinSerials; }
    int channel() const { return _channel; }
    unsigned failedReads() const { return _failedReads; }
    bool controllerFault() const { return _controllerFault; }

    unsigned podLimit = 16;
    int mode = 0;
    std::string configureFailure;
    std::set<unsigned> withoutOptions;
    unsigned failingOptions = 0;
    // Told of each generation step as it starts.
    std::function<void(const std::string&)> onStep;
    std::vector<std::unique_ptr<TestPod>> pods;
    std::vector<std::unique_ptr<unsigned>> groups;

private:
    void step(const std::string& name)
    {
        // The hook runs on the thread that performs the step, which waits until the hook returns;
        // an exception from the hook leaves through the step.
        if (onStep)
            onStep(name);
    }

    mutable std::mutex _mutex; // guards _payloads, filled by the flow's worker
    std::vector<std::string> _payloads;
};

} // namespace PodBlockTest

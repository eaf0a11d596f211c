// The pod bookkeeping every generation block shares: one pod object per
// listed serial while a controller is open, one pin group per listed serial
// at all times (slot = position), and the per-group frame counter and
// battery window. Base is FilterTmblCommon or a class derived from it; Pod a
// Tidelink pod class made from (controller, serial); Group a pin group made
// from (block, suffix) with frameCounter and batteryWindow members.
// Locking as FilterTmblCommon.
#pragma once

#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Blocks/PodBlocks/SerialIndexed.h"

#include <Poco/Exception.h>

#include <memory>
#include <string>
#include <vector>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{

template <class Base, class Pod, class Group> class PodGroupBlock : public Base
{
public:
    bool readPodVersion(unsigned serial, int& a, int& b, int& c) override
    {
        if (!this->getController())
            return false;
        Pod probe(this->getController(), serial);
        return probe.tryReadVersionFields(a, b, c);
    }

    bool isCompatiblePod(unsigned serial) override
    {
        return this->getController() &&
               Pod(this->getController(), serial).checkSerialNumber(serial);
    }

    Tidelink::TumbletRF* getPod(unsigned serial) override { return &pod(serial); }

    const Tidelink::TumbletRF* getPod(unsigned serial) const override
    {
        return const_cast<PodGroupBlock*>(this)->getPod(serial);
    }

    void createPods(const std::vector<unsigned>& serials) override
    {
        Tidelink::Controller* controller = this->getController();
        if (!controller)
            return;
        followSerials(_pods, this->_podIndex, serials,
                      [controller](unsigned serial)
                      { return std::make_unique<Pod>(controller, serial); });
        podsFollowed();
        this->refreshPropertyAccess();
    }

    void createPins(const std::vector<unsigned>& serials) override
    {
        if (this->maxPods(this->_frequency) < serials.size())
            throw Poco::RangeException("Too many tmbls in the Network");
        const bool made =
            followSerials(_pinGroups, this->_slotIndex, serials,
                          [this](unsigned serial)
                          { return std::make_unique<Group>(this, "#0x" + podSerialText(serial)); });
        if (made)
            this->_podsChecked = false;
        pinsFollowed();
        this->refreshPropertyAccess();
    }

    // Runs at every start, once the controller streams: its rate stays until the next start.
    void resetBatteryFilters() override
    {
        _streamFrequency = this->getController() ? this->getController()->getFrequency() : 0.0;
        for (const auto& group : _pinGroups)
        {
            group->frameCounter.reset();
            group->batteryWindow.reset(this->_frequency / kBatteryWindowsPerSecond);
        }
    }

protected:
    using Base::Base;

    // Poco::IOException "Error while accessing the tmbl" for a serial without a pod object.
    Pod& pod(unsigned serial)
    {
        const auto found = this->_podIndex.find(serial);
        if (found == this->_podIndex.end())
            throw Poco::IOException("Error while accessing the tmbl");
        return *_pods[static_cast<std::size_t>(found->second)];
    }

    // The group of the payload's slot once its frame number counts; null for
    // a short payload, a slot without group, a first or repeated frame.
    Group* frameGroup(const std::string& payload, std::size_t size)
    {
        if (payload.size() < size)
            return nullptr;
        const auto byte = [&payload](std::size_t at)
        { return static_cast<unsigned char>(payload[at]); };
        if (byte(0) >= _pinGroups.size())
            return nullptr;
        Group& group = *_pinGroups[byte(0)];
        if (!group.frameCounter.update(byte(1) << 8 | byte(2)))
            return nullptr;
        return &group;
    }

    // The version check before streaming, pod by pod in serial order: pods
    // that do not answer give Poco::IOException "Could not reach tumblets",
    // then pods of another hardware type Poco::NoPermissionException
    // "Tumblet(s) are inappropriate device(s)", each with the serial entries.
    // Otherwise true when some pod's firmware major is below firstMajor.
    bool listedPodsOutdated(int type, int firstMajor)
    {
        std::string unreachable;
        std::string inappropriate;
        bool outdated = false;
        for (const auto& entry : this->_slotIndex)
        {
            Pod& listed = pod(entry.first);
            if (!listed.readVersionRegister(true))
            {
                unreachable += podSerialEntry(entry.first);
                continue;
            }
            int found = 0;
            int major = 0;
            int minor = 0;
            listed.readVersionFields(found, major, minor);
            if (found != type)
                inappropriate += podSerialEntry(entry.first);
            if (major < firstMajor)
                outdated = true;
        }
        if (!unreachable.empty())
            throw Poco::IOException("Could not reach tumblets" + unreachable);
        if (!inappropriate.empty())
            throw Poco::NoPermissionException("Tumblet(s) are inappropriate device(s)" +
                                              inappropriate);
        return outdated;
    }

    // After the pods, and after the groups, followed a new list.
    virtual void podsFollowed() {}
    virtual void pinsFollowed() {}

    std::vector<std::unique_ptr<Pod>> _pods;
    std::vector<std::unique_ptr<Group>> _pinGroups;
    // The controller's frame rate, read when streaming starts.
    double _streamFrequency = 0.0;

private:
    static constexpr int kBatteryWindowsPerSecond = 5;
};

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

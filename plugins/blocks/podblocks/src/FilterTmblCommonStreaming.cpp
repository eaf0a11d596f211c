// Starting and stopping the stream, and moving pods between radio channels.
#include "Weft/Blocks/PodBlocks/FilterTmblCommon.h"

#include "Weft/Blocks/BlockLog.h"
#include "Weft/Blocks/PodBlocks/PodSerials.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Blocks
{
namespace PodBlocks
{
namespace
{

constexpr int kIdle = 0;
constexpr int kStreaming = 2;
constexpr int kRestingChannel = 0;

void stopPods(const std::vector<Tidelink::TumbletRF*>& pods) noexcept
{
    for (Tidelink::TumbletRF* pod : pods)
    {
        try
        {
            pod->setState(0);
        }
        catch (...)
        {
            // An unreachable pod stops by itself once the controller falls silent.
        }
    }
}

} // namespace

void FilterTmblCommon::startTransmission()
{
    if (!_pController || _pController->getState() != kIdle)
        return;
    // Pods set streaming by this attempt, stopped again should it fail.
    std::vector<Tidelink::TumbletRF*> started;
    try
    {
        _pController->setFrequency(static_cast<unsigned>(_frequency));
        configurePods();
        readCalib();
        int channel = -1;
        if (!_pController->findFreeChannel(static_cast<unsigned>(_channel), &channel))
            throw Poco::IOException("Could not find any available channel");
        _channel = channel;
        tunePods(channel);
        _pController->setRfChannel(channel);
        startPods(started);
        _pController->setState(kStreaming);
        resetBatteryFilters();
        refreshPropertyAccess();
        _tunedPods.clear();
    }
    catch (...)
    {
        stopPods(started);
        restorePodChannels();
        try
        {
            _pController->setRfChannel(kRestingChannel);
        }
        catch (const std::exception& error)
        {
            // The start's own failure is the one to report.
            logBlockError(*this, error.what());
        }
        refreshPropertyAccess();
        throw;
    }
}

void FilterTmblCommon::startPods(std::vector<Tidelink::TumbletRF*>& started)
{
    for (const auto& entry : _slotIndex)
    {
        Tidelink::TumbletRF* pod = getPod(entry.first);
        pod->setFrequency(static_cast<unsigned>(_frequency));
        pod->setTdmaSlot(entry.second);
        applySensorOptions(entry.first);
        pod->setState(1);
        started.push_back(pod);
    }
}

void FilterTmblCommon::stopTransmission() noexcept
{
    try
    {
        Core::Synchronizer::DisablerLocker lock(getSynchronizer(), nullptr);
        if (!_pController || _pController->getState() != kStreaming)
            return;
        try
        {
            _pController->setState(kIdle);
        }
        catch (const Poco::Exception& error)
        {
            logBlockError(*this, "Radio controller did not stop: " + error.displayText());
            _controllerFault = true;
            refreshPropertyAccess();
            return;
        }
        for (const auto& entry : _slotIndex)
        {
            try
            {
                Tidelink::TumbletRF* pod = getPod(entry.first);
                pod->setState(0);
                pod->setRfChannel(kRestingChannel);
            }
            catch (...)
            {
                // The next pod still stops.
            }
        }
        _pController->setRfChannel(kRestingChannel);
        refreshPropertyAccess();
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, error.what());
        try
        {
            refreshPropertyAccess();
        }
        catch (...)
        {
            // Nothing more to put right.
        }
    }
}

void FilterTmblCommon::tunePod(unsigned serial, int channel, std::string& errors)
{
    Tidelink::TumbletRF* pod = getPod(serial);
    if (!pod->readVersionRegister(true))
    {
        errors += podSerialEntry(serial);
        return;
    }
    pod->setRfChannel(channel);
    _tunedPods.push_back(pod);
    _tunedChannel = channel;
}

void FilterTmblCommon::tunePods(int channel)
{
    _tunedPods.clear();
    std::string errors;
    for (const auto& entry : _slotIndex)
        tunePod(entry.first, channel, errors);
    if (!errors.empty())
        throw Poco::IOException("Could not reach tumblets" + errors);
}

void FilterTmblCommon::tuneSinglePod(unsigned serial)
{
    int channel = -1;
    if (!_pController->findQuietChannel(static_cast<unsigned>(_channel), &channel))
        throw Poco::IOException("Could not find any available channel");
    std::string errors;
    tunePod(serial, channel, errors);
    if (!errors.empty())
        throw Poco::IOException("Could not reach tumblet" + errors);
    _pController->setRfChannel(channel);
}

void FilterTmblCommon::onSinglePod(unsigned serial, const std::string& failure,
                                   const std::function<void()>& work)
{
    try
    {
        if (!_pController)
            throw Poco::IllegalStateException("No Motion Controller available");
        tuneSinglePod(serial);
        work();
        restorePodChannels();
        _pController->setRfChannel(kRestingChannel);
    }
    catch (const std::exception& error)
    {
        logBlockError(*this, failure + ": " + error.what());
        restorePodChannels();
        try
        {
            if (_pController)
                _pController->setRfChannel(kRestingChannel);
        }
        catch (...)
        {
            // The pod's failure is the one to report.
        }
        throw Poco::IOException(failure);
    }
}

void FilterTmblCommon::restorePodChannels() noexcept
{
    // A start that fails before the controller followed the pods would
    // otherwise call them on a channel they no longer listen to.
    if (!_tunedPods.empty() && _pController)
    {
        try
        {
            _pController->setRfChannel(_tunedChannel);
        }
        catch (...)
        {
            // The pods are still asked; they find their way back when they restart.
        }
    }
    for (Tidelink::TumbletRF* pod : _tunedPods)
    {
        try
        {
            pod->setRfChannel(kRestingChannel);
        }
        catch (...)
        {
            // A pod out of reach finds its way back when it restarts.
        }
    }
    _tunedPods.clear();
}

} // namespace PodBlocks
} // namespace Blocks
} // namespace Weft

/*
 * Keeps the input side of a link to at most one output pin. The output pin sets or clears the link
 * through setSource, and a new link or buffer size ends in updateBufferStrategy, so that the
 * buffer suits the flows both pins live in. Changes to a linked pin first lock the flows at both
 * ends, since one worker may be pushing while the other reads.
 */
#include "Weft/Core/AbstractInputPin.h"

#include "FlowLocks.h"
#include "FlowOf.h"

#include "Weft/Core/AbstractBufferStrategy.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"

#include <Poco/Exception.h>

namespace Weft
{
namespace Core
{

AbstractInputPin::AbstractInputPin(const std::string& name, PinManager* owner) : Pin(name, owner)
{
    if (PinManager* manager = getManager())
        manager->notifyCreated(*this);
}

AbstractInputPin::~AbstractInputPin()
{
    if (PinManager* manager = getManager())
        manager->notifyDestroyed(*this);
}

void AbstractInputPin::setSource(AbstractOutputPin* source, bool synchronous)
{
    // Both fields are set before the buffer is updated because chooseStrategy reads them.
    _source = source;
    _isSynchronous = synchronous;
    updateBufferStrategy();
}

void AbstractInputPin::detach()
{
    std::optional<Synchronizer::DisablerLocker> lock;
    // The link is locked before the source is read, as unlinking takes the same flows.
    // removeTarget locks them again on this thread, which the recursive run mutex allows.
    lockLink(lock);
    if (AbstractOutputPin* source = _source.load())
        source->removeTarget(*this, false);
}

void AbstractInputPin::detachIfSynchronous()
{
    std::optional<Synchronizer::DisablerLocker> lock;
    lockLink(lock);
    if (AbstractOutputPin* source = _source.load())
        source->removeTarget(*this, true);
}

void AbstractInputPin::lockLink(std::optional<Synchronizer::DisablerLocker>& lock) const
{
    Private::lockFlows(lock, {getSynchronizer(), nullptr},
                       [this](const Private::FlowPair& held)
                       {
                           Synchronizer* mine = getSynchronizer();
                           // The source is read only while this pin's current flow is the one
                           // held; if the pin has moved to another flow, that flow is asked for
                           // first.
                           if (mine != held.first)
                               return Private::FlowPair(mine, nullptr);
                           AbstractOutputPin* source = _source.load();
                           return Private::FlowPair(getSynchronizer(),
                                                    source ? source->getSynchronizer() : nullptr);
                       });
}

void AbstractInputPin::getBufferProperties(std::size_t& bufferSize, bool& isLifo) const
{
    bufferSize = _bufferSize;
    isLifo = _isLifo;
}

void AbstractInputPin::setBufferProperties(std::size_t bufferSize, bool isLifo)
{
    if (bufferSize == _bufferSize && isLifo == _isLifo)
        return;
    // Runs before the locks and assignments, so a throw here leaves the pin's settings as they
    // were.
    checkBufferSize(bufferSize);
    // The source's flow is held too: its worker may be pushing into the
    // buffer that is about to be replaced.
    std::optional<Synchronizer::DisablerLocker> lock;
    lockLink(lock);
    _bufferSize = bufferSize;
    _isLifo = isLifo;
    updateBufferStrategy();
}

void AbstractInputPin::setIsBlocking(bool isBlocking)
{
    if (isBlocking == _isBlocking)
        return;
    // Outside a flow the buffer does not depend on the flag.
    if (!getSynchronizer())
    {
        _isBlocking = isBlocking;
        return;
    }
    std::optional<Synchronizer::DisablerLocker> lock;
    lockLink(lock);
    _isBlocking = isBlocking;
    updateBufferStrategy();
}

// A source in flow A feeding a blocking pin in flow B gives Synchronized, or ThreadSafe if the pin
// does not block. A target outside any flow never gets Synchronized, since that wait needs the
// consumer's synchronizer. With both pins outside flows, a synchronous link gives Simple and an
// asynchronous one ThreadSafe.
AbstractInputPin::StrategyKind AbstractInputPin::chooseStrategy() const
{
    const AbstractOutputPin* source = _source.load();
    if (!source)
        return StrategyKind::Simple;
    LayoutManager* targetFlow = Private::flowOf(*this);
    LayoutManager* sourceFlow = Private::flowOf(*source);
    if (sourceFlow == targetFlow && (sourceFlow || _isSynchronous))
        return StrategyKind::Simple;
    if (sourceFlow != targetFlow && targetFlow && _isBlocking)
        return StrategyKind::Synchronized;
    return StrategyKind::ThreadSafe;
}

void AbstractInputPin::throwNoData() const
{
    throw Poco::IllegalStateException("No data on pin '" + getName() + "'");
}

} // namespace Core
} // namespace Weft

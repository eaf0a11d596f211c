#include "Weft/Core/AbstractInputPin.h"

#include "FlowOf.h"

#include "Weft/Core/AbstractBufferStrategy.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/LayoutManager.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Synchronizer.h"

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
    _source = source;
    _isSynchronous = synchronous;
    updateBufferStrategy();
}

void AbstractInputPin::detach()
{
    if (_source)
        _source->removeTarget(*this, false);
}

void AbstractInputPin::detachIfSynchronous()
{
    if (_source)
        _source->removeTarget(*this, true);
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
    checkBufferSize(bufferSize);
    // The source's flow is held too: its worker may be pushing into the
    // buffer that is about to be replaced.
    Synchronizer::DisablerLocker lock(getSynchronizer(),
                                      _source ? _source->getSynchronizer() : nullptr);
    _bufferSize = bufferSize;
    _isLifo = isLifo;
    updateBufferStrategy();
}

void AbstractInputPin::setIsBlocking(bool isBlocking)
{
    if (isBlocking == _isBlocking)
        return;
    // Outside a flow the buffer does not depend on the flag.
    Synchronizer* mine = getSynchronizer();
    if (!mine)
    {
        _isBlocking = isBlocking;
        return;
    }
    Synchronizer::DisablerLocker lock(mine, _source ? _source->getSynchronizer() : nullptr);
    _isBlocking = isBlocking;
    updateBufferStrategy();
}

AbstractInputPin::StrategyKind AbstractInputPin::chooseStrategy() const
{
    if (!_source)
        return StrategyKind::Simple;
    LayoutManager* targetFlow = Private::flowOf(*this);
    LayoutManager* sourceFlow = Private::flowOf(*_source);
    if (sourceFlow == targetFlow && (sourceFlow || _isSynchronous))
        return StrategyKind::Simple;
    if (sourceFlow != targetFlow && targetFlow && _isBlocking)
        return StrategyKind::Synchronized;
    return StrategyKind::ThreadSafe;
}

} // namespace Core
} // namespace Weft

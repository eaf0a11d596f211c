#include "Weft/Core/LayoutManager.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/PinManager.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

#include <cstdint>

namespace Weft
{
namespace Core
{

namespace
{

void checkNotNull(const PinManager* pm)
{
    if (!pm)
        throw Poco::NullPointerException("Invalid pin manager");
}

// The flow both ends are laid out in, or null when they are not in one flow.
LayoutManager* commonFlow(const PinManager* source, const PinManager* target)
{
    LayoutManager* flow = source ? source->getManager() : nullptr;
    return flow && target && target->getManager() == flow ? flow : nullptr;
}

} // namespace

LayoutManager::LayoutManager(const std::string& name) : NamedObject(name) {}

LayoutManager::~LayoutManager() = default;

void LayoutManager::addToLayout(PinManager* pm)
{
    checkNotNull(pm);
    Synchronizer::DisablerLocker lock(_synchronizer);
    pm->setManager(this);
    _layout.addVertex(pm);
    invalidateOrder();
}

void LayoutManager::removeFromLayout(PinManager* pm)
{
    checkNotNull(pm);
    // The graph must never keep an edge to a pin manager that has left it.
    pm->detachSynchronous();
    Synchronizer::DisablerLocker lock(_synchronizer);
    pm->setManager(nullptr);
    _layout.removeVertex(pm);
    invalidateOrder();
}

void LayoutManager::notifyAttached(PinManager* source, PinManager* target, bool& synchronous)
{
    LayoutManager* flow = commonFlow(source, target);
    synchronous = flow && flow->testAsynchronous(source, target, synchronous);
    if (synchronous)
    {
        flow->_layout.addEdge(source, target);
        flow->invalidateOrder();
    }
}

void LayoutManager::notifyDetached(PinManager* source, PinManager* target)
{
    LayoutManager* flow = commonFlow(source, target);
    if (!flow || !flow->_layout.hasEdge(source, target))
        return;
    flow->_layout.removeEdge(source, target);
    flow->invalidateOrder();
}

bool LayoutManager::testAsynchronous(PinManager* source, PinManager* target, bool /*requested*/)
{
    // Walks only as far as the nearer end of what the link joins, so a
    // long flow costs a link no more than a short one, whichever order the
    // links come in.
    return !Graph::reaches(_layout, target, source);
}

const LayoutManager::SortedNodes& LayoutManager::getSortedNodes() const
{
    Synchronizer::DisablerLocker lock(_synchronizer);
    if (_orderStale)
        doTopologicalSort();
    return _sortedNodes;
}

namespace
{

// Adds address to the slots unless one of them is on its cache line.
void addLine(const void* address, const void** slots, int& used)
{
    if (!address || used == LayoutManager::NodeMemory::Size)
        return;
    const auto line = reinterpret_cast<std::uintptr_t>(address) / 64;
    for (int i = 0; i < used; ++i)
        if (reinterpret_cast<std::uintptr_t>(slots[i]) / 64 == line)
            return;
    slots[used++] = address;
}

// The function a virtual call of node's processData reaches; null where the
// compiler cannot tell it, and the worker then makes the virtual call.
void (*processOf(PinManager* node))(PinManager*)
{
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpmf-conversions"
    return reinterpret_cast<void (*)(PinManager*)>(node->*(&PinManager::processData));
#pragma GCC diagnostic pop
#else
    (void)node;
    return nullptr;
#endif
}

} // namespace

void LayoutManager::findNodeMemory()
{
    _nodeMemory.assign(_sortedNodes.size(), NodeMemory());
    _nodeProcesses.assign(_sortedNodes.size(), nullptr);
    for (std::size_t i = 0; i < _sortedNodes.size(); ++i)
    {
        PinManager* node = _sortedNodes[i];
        _nodeProcesses[i] = processOf(node);
        const void** slots = _nodeMemory[i].addresses;
        int used = 0;
        // The node's own first line is read for a virtual call; its
        // processData seldom reads the base's members there.
        if (!_nodeProcesses[i])
            addLine(node, slots, used);
        for (const auto& entry : node->getInputPins())
            addLine(entry.second->getPassData(), slots, used);
        for (const auto& entry : node->getOutputPins())
        {
            addLine(entry.second->getPassTargets(), slots, used);
            addLine(entry.second->getPassValue(), slots, used);
            addLine(entry.second->getPassStorage(), slots, used);
        }
    }
    _nodeMemoryStale = false;
}

void LayoutManager::doTopologicalSort() const
{
    Graph::topologicalSort(_layout, _sortedNodes);
    _orderStale = false;
    _nodeMemoryStale = true;
    if (_sortedNodes.empty() && _layout.size() != 0)
        Weft::log().error() << "Flow '" << getName()
                            << "' has a cycle of synchronous links: it processes nothing";
}

} // namespace Core
} // namespace Weft

#include "Weft/Core/LayoutManager.h"

#include "Weft/Core/PinManager.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>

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
    doTopologicalSort();
}

void LayoutManager::removeFromLayout(PinManager* pm)
{
    checkNotNull(pm);
    // The graph must never keep an edge to a pin manager that has left it.
    pm->detachSynchronous();
    Synchronizer::DisablerLocker lock(_synchronizer);
    pm->setManager(nullptr);
    _layout.removeVertex(pm);
    doTopologicalSort();
}

void LayoutManager::notifyAttached(PinManager* source, PinManager* target, bool& synchronous)
{
    LayoutManager* flow = commonFlow(source, target);
    synchronous = flow && flow->testAsynchronous(source, target, synchronous);
    if (synchronous)
    {
        flow->_layout.addEdge(source, target);
        flow->doTopologicalSort();
    }
}

void LayoutManager::notifyDetached(PinManager* source, PinManager* target)
{
    LayoutManager* flow = commonFlow(source, target);
    if (!flow || !flow->_layout.hasEdge(source, target))
        return;
    flow->_layout.removeEdge(source, target);
    flow->doTopologicalSort();
}

bool LayoutManager::testAsynchronous(PinManager* source, PinManager* target, bool /*requested*/)
{
    bool reached = false;
    Graph::ReachableVisitor<Layout> visitor(source, reached);
    Graph::breadthFirstSearch(_layout, target, visitor);
    return !reached;
}

void LayoutManager::doTopologicalSort()
{
    Graph::topologicalSort(_layout, _sortedNodes);
    if (_sortedNodes.empty() && _layout.size() != 0)
        Weft::log().error() << "Flow '" << getName()
                            << "' has a cycle of synchronous links: it processes nothing";
}

} // namespace Core
} // namespace Weft

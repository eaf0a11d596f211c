// The scheduling side of a flow: the pin managers laid out in it, the graph of
// the synchronous links between them and a processing order in which every
// synchronous link's source comes before its target. It owns the flow's run
// lock and decides, link by link, whether a link is synchronous.
//
// Locking: the graph, the order and what is kept beside the order are guarded
// by the flow's run lock, held by the worker (or processOne) for a pass and
// taken by every other thread through a Synchronizer::DisablerLocker. The
// public operations take that lock themselves; the link notifications run
// under the locks their pins took. The order is sorted once it is asked for
// after a change, not at each change, so that building a flow block by block
// and link by link stays linear.
#pragma once

#include "Weft/Core/Export.h"
#include "Weft/Core/Graph/IncidenceGraph.h"
#include "Weft/Core/NamedObject.h"
#include "Weft/Core/Synchronizer.h"

#include <string>
#include <vector>

namespace Weft
{
namespace Core
{

class PinManager;

class WEFT_CORE_API LayoutManager : public NamedObject
{
public:
    using LayoutNode = PinManager;
    using SortedNodes = std::vector<PinManager*>;
    using Layout = Graph::IncidenceGraph<LayoutNode*>;

    explicit LayoutManager(const std::string& name);
    // Leaves the pin managers alone.
    ~LayoutManager() override;

    LayoutManager(const LayoutManager&) = delete;
    LayoutManager& operator=(const LayoutManager&) = delete;

    virtual Synchronizer* getSynchronizer() const { return &_synchronizer; }
    virtual void start() = 0;
    virtual void stop() = 0;
    virtual bool isStarted() const = 0;

    // Both hold the flow's disabler lock for the change.
    void addToLayout(PinManager* pm);
    // Removes pm's synchronous links first; its links to other flows stay.
    void removeFromLayout(PinManager* pm);

    const Layout& getLayout() const { return _layout; }
    // The processing order, sorted first when the graph changed since it was
    // last asked for. Takes the flow's disabler lock for that; a thread other
    // than the worker that walks the order holds that lock meanwhile, since
    // the worker sorts it again after another thread's change.
    const SortedNodes& getSortedNodes() const;

    // Beside each sorted node, the memory its pass touches first: the node
    // and what a pass reads and writes of its first pins, one address a cache
    // line. In a large flow a worker asks the caches for it a few blocks
    // ahead. An entry that has gone stale (a pin removed since) is harmless,
    // as it is only prefetched.
    struct NodeMemory
    {
        static constexpr int Size = 4;
        const void* addresses[Size] = {};
    };
    // Beside each sorted node, its processData as a virtual call reaches it,
    // looked up once; null where the compiler cannot tell it. A pass that
    // calls it does not read the node's vtable pointer, on a cache line of
    // the node that a block's processData seldom reads otherwise. Apart from
    // the memory, so that a pass reads eight bytes a block for it.
    using Process = void (*)(PinManager*);
    // Both for the worker at the start of a pass, holding the run lock, after
    // getPassOrder: every sorted node is alive then. Found again after each
    // change of the order.
    const std::vector<NodeMemory>& getNodeMemory()
    {
        if (_nodeMemoryStale)
            findNodeMemory();
        return _nodeMemory;
    }
    const std::vector<Process>& getNodeProcesses()
    {
        if (_nodeMemoryStale)
            findNodeMemory();
        return _nodeProcesses;
    }

protected:
    // A link is synchronous when both ends are in the same flow and it closes
    // no cycle; synchronous links become edges.
    static void notifyAttached(PinManager* source, PinManager* target, bool& synchronous);
    static void notifyDetached(PinManager* source, PinManager* target);
    // True when source -> target may be synchronous: target does not reach
    // source through synchronous links (a self-link counts as reached).
    // requested is not consulted.
    bool testAsynchronous(PinManager* source, PinManager* target, bool requested);
    // Sorts the order now, holding the run lock.
    void doTopologicalSort() const;
    // For the thread holding the run lock: the order, sorted first when the
    // graph changed. A block may change its own flow within a pass: the pass
    // asks isOrderCurrent before each block and for the order again when not.
    const SortedNodes& getPassOrder()
    {
        if (_orderStale)
            doTopologicalSort();
        return _sortedNodes;
    }
    bool isOrderCurrent() const { return !_orderStale; }
    // False from a change of the order until getNodeMemory or
    // getNodeProcesses finds it again.
    bool isNodeMemoryCurrent() const { return !_nodeMemoryStale; }

private:
    friend class PinManager;

    // Under the run lock: the graph changed, the order is sorted when next asked for.
    void invalidateOrder() { _orderStale = true; }
    void findNodeMemory();

    // All guarded by the run lock (see the class comment). Sorted on demand,
    // also by the const getSortedNodes, hence mutable. Until then the stale
    // order may name blocks that are gone: nothing reads it.
    mutable SortedNodes _sortedNodes;
    mutable bool _orderStale = false;
    std::vector<NodeMemory> _nodeMemory;
    std::vector<Process> _nodeProcesses;
    // The order changed since _nodeMemory and _nodeProcesses were found; the
    // nodes are not looked at then, as a block may be gone before it leaves
    // the layout.
    mutable bool _nodeMemoryStale = true;
    mutable Synchronizer _synchronizer;
    Layout _layout;
};

} // namespace Core
} // namespace Weft

// A small directed multigraph kept as incidence lists, with iterative
// depth-first and breadth-first walks driven by visitors. Layout managers use
// it for the synchronous links between their blocks; the walks use explicit
// stacks and queues so that long chains cannot overflow the call stack.
#pragma once

#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace Weft
{
namespace Core
{
namespace Graph
{

template <class Node> class IncidenceGraph
{
public:
    using Vertex = Node;
    using Edge = std::pair<Node, Node>;

    struct Incidence
    {
        std::map<Node, int> out; // successor -> number of links to it
        std::set<Node> in;       // predecessors
        // The last walk of reaches that found the vertex from its start, and
        // the last that found it leading to its target.
        mutable unsigned reachedFrom = 0;
        mutable unsigned leadsTo = 0;
    };
    using Vertices = std::map<Node, Incidence>;

    virtual ~IncidenceGraph() = default;

    void addVertex(const Node& n) { _vertices[n] = Incidence(); }

    // Also drops the edges that still touch n, so that no walk ever reaches
    // a vertex that is gone.
    void removeVertex(const Node& n)
    {
        auto it = _vertices.find(n);
        if (it == _vertices.end())
            return;
        for (const auto& succ : it->second.out)
        {
            auto v = _vertices.find(succ.first);
            if (v != _vertices.end())
                v->second.in.erase(n);
        }
        for (const Node& pred : it->second.in)
        {
            auto u = _vertices.find(pred);
            if (u != _vertices.end())
                u->second.out.erase(n);
        }
        _vertices.erase(it);
    }

    void addEdge(const Node& u, const Node& v)
    {
        auto& out = _vertices[u].out;
        auto it = out.find(v);
        if (it == out.end())
        {
            out.emplace(v, 1);
            _vertices[v].in.insert(u);
        }
        else
            ++it->second;
    }

    void removeEdge(const Node& u, const Node& v)
    {
        auto uIt = _vertices.find(u);
        if (uIt == _vertices.end())
            return;
        auto& out = uIt->second.out;
        auto it = out.find(v);
        if (it == out.end())
            return;
        if (--it->second > 0)
            return;
        out.erase(it);
        auto vIt = _vertices.find(v);
        if (vIt != _vertices.end())
            vIt->second.in.erase(u);
    }

    bool hasEdge(const Node& u, const Node& v) const { return getEdgeCount(u, v) > 0; }

    // Number of links u -> v that the edge stands for; 0 without an edge.
    int getEdgeCount(const Node& u, const Node& v) const
    {
        auto uIt = _vertices.find(u);
        if (uIt == _vertices.end())
            return 0;
        auto it = uIt->second.out.find(v);
        return it == uIt->second.out.end() ? 0 : it->second;
    }

    bool hasVertex(const Node& n) const { return _vertices.count(n) != 0; }
    std::size_t size() const { return _vertices.size(); }
    const Vertices& getVertices() const { return _vertices; }

    // A number no vertex's marks hold yet, for a walk that marks vertices
    // instead of keeping a set of them. Marks of earlier walks are cleared
    // once the counter wraps.
    unsigned beginWalk() const
    {
        if (++_walks == 0)
        {
            for (const auto& v : _vertices)
                v.second.reachedFrom = v.second.leadsTo = 0;
            _walks = 1;
        }
        return _walks;
    }

private:
    Vertices _vertices;
    mutable unsigned _walks = 0;
};

// Base of depth-first visitors; every event does nothing.
template <class G> class DFSVisitor
{
public:
    using Vertex = typename G::Vertex;
    using Edge = typename G::Edge;

    virtual ~DFSVisitor() = default;
    virtual void initializeVertex(const Vertex&, const G&) {}
    virtual void startVertex(const Vertex&, const G&) {}
    virtual void discoverVertex(const Vertex&, const G&) {}
    virtual void finishVertex(const Vertex&, const G&) {}
    virtual void examineEdge(const Edge&, const G&) {}
    virtual void treeEdge(const Edge&, const G&) {}
    virtual void backEdge(const Edge&, const G&) {}
    virtual void forwardOrCrossEdge(const Edge&, const G&) {}
};

// Base of breadth-first visitors; every event does nothing.
template <class G> class BFSVisitor
{
public:
    using Vertex = typename G::Vertex;
    using Edge = typename G::Edge;

    virtual ~BFSVisitor() = default;
    virtual void initializeVertex(const Vertex&, const G&) {}
    virtual void discoverVertex(const Vertex&, const G&) {}
    virtual void examineVertex(const Vertex&, const G&) {}
    virtual void finishVertex(const Vertex&, const G&) {}
    virtual void examineEdge(const Edge&, const G&) {}
    virtual void treeEdge(const Edge&, const G&) {}
    virtual void nonTreeEdge(const Edge&, const G&) {}
    virtual void grayTarget(const Edge&, const G&) {}
    virtual void blackTarget(const Edge&, const G&) {}
};

template <class G> class FindCycleVisitor : public DFSVisitor<G>
{
public:
    explicit FindCycleVisitor(bool& found) : _found(&found) {}
    void backEdge(const typename G::Edge&, const G&) override { *_found = true; }

private:
    bool* _found;
};

// Writes each vertex as it finishes; with a reverse iterator over a vector the
// vector ends up in topological order.
template <class G, class OutIt> class TopoSortVisitor : public FindCycleVisitor<G>
{
public:
    TopoSortVisitor(OutIt& out, bool& found) : FindCycleVisitor<G>(found), _out(&out) {}
    void finishVertex(const typename G::Vertex& u, const G&) override
    {
        **_out = u;
        ++*_out;
    }

private:
    OutIt* _out;
};

template <class G> class ReachableVisitor : public BFSVisitor<G>
{
public:
    // Keeps its own copy of target, so a temporary will do.
    ReachableVisitor(const typename G::Vertex& target, bool& reached)
        : _target(target), _reached(&reached)
    {
    }
    void discoverVertex(const typename G::Vertex& u, const G&) override
    {
        if (u == _target)
            *_reached = true;
    }

private:
    typename G::Vertex _target;
    bool* _reached;
};

namespace Private
{
enum class Colour
{
    White,
    Grey,
    Black
};

// A snapshot of the vertices in key order with a colour each: one allocation
// per walk instead of one per vertex, since layouts re-sort on every change.
template <class Node> class VertexIndex
{
public:
    using G = IncidenceGraph<Node>;
    struct Slot
    {
        const Node* key;
        const typename G::Incidence* incidence;
        Colour colour;
    };

    explicit VertexIndex(const G& g)
    {
        _slots.reserve(g.size());
        for (const auto& v : g.getVertices())
            _slots.push_back(Slot{&v.first, &v.second, Colour::White});
    }

    // Null for a node that is not a vertex.
    Slot* find(const Node& n)
    {
        auto it = std::lower_bound(_slots.begin(), _slots.end(), n,
                                   [](const Slot& s, const Node& k) { return *s.key < k; });
        return it != _slots.end() && !(n < *it->key) ? &*it : nullptr;
    }

    // Not "slots": Qt defines that word as a macro for code that includes both.
    std::vector<Slot>& getSlots() { return _slots; }

private:
    std::vector<Slot> _slots;
};
} // namespace Private

// Depth-first search over the whole graph: first from every vertex without
// predecessors, then from every vertex still unvisited, each in ascending key
// order. Iterative: the stack holds each open vertex and its next successor.
template <class Node, class Visitor>
void depthFirstSearch(const IncidenceGraph<Node>& g, Visitor& vis)
{
    using G = IncidenceGraph<Node>;
    using Private::Colour;
    using Index = Private::VertexIndex<Node>;
    using Slot = typename Index::Slot;
    using OutIt = typename std::map<Node, int>::const_iterator;

    Index index(g);
    for (Slot& slot : index.getSlots())
        vis.initializeVertex(*slot.key, g);

    struct Frame
    {
        Slot* slot;
        OutIt next;
    };
    std::vector<Frame> stack;

    auto discover = [&](Slot& slot)
    {
        slot.colour = Colour::Grey;
        vis.discoverVertex(*slot.key, g);
        stack.push_back(Frame{&slot, slot.incidence->out.begin()});
    };

    auto visit = [&](Slot& root)
    {
        vis.startVertex(*root.key, g);
        discover(root);
        while (!stack.empty())
        {
            Frame& top = stack.back();
            if (top.next == top.slot->incidence->out.end())
            {
                Slot* done = top.slot;
                stack.pop_back();
                done->colour = Colour::Black;
                vis.finishVertex(*done->key, g);
                continue;
            }
            const typename G::Edge edge(*top.slot->key, top.next->first);
            ++top.next;
            vis.examineEdge(edge, g);
            Slot* target = index.find(edge.second);
            if (!target)
                continue;
            if (target->colour == Colour::White)
            {
                vis.treeEdge(edge, g);
                discover(*target); // invalidates top
            }
            else if (target->colour == Colour::Grey)
                vis.backEdge(edge, g);
            else
                vis.forwardOrCrossEdge(edge, g);
        }
    };

    for (Slot& slot : index.getSlots())
        if (slot.incidence->in.empty() && slot.colour == Colour::White)
            visit(slot);
    for (Slot& slot : index.getSlots())
        if (slot.colour == Colour::White)
            visit(slot);
}

// Breadth-first search from start; successors in ascending key order.
template <class Node, class Visitor>
void breadthFirstSearch(const IncidenceGraph<Node>& g, const Node& start, Visitor& vis)
{
    using G = IncidenceGraph<Node>;
    using Private::Colour;
    using Index = Private::VertexIndex<Node>;
    using Slot = typename Index::Slot;

    Index index(g);
    for (Slot& slot : index.getSlots())
        vis.initializeVertex(*slot.key, g);

    // A start that is not a vertex is still discovered: it reaches itself.
    std::deque<Node> queue;
    if (Slot* s = index.find(start))
        s->colour = Colour::Grey;
    vis.discoverVertex(start, g);
    queue.push_back(start);
    while (!queue.empty())
    {
        Node u = queue.front();
        queue.pop_front();
        vis.examineVertex(u, g);
        Slot* uSlot = index.find(u);
        if (uSlot)
        {
            for (const auto& succ : uSlot->incidence->out)
            {
                const typename G::Edge edge(u, succ.first);
                vis.examineEdge(edge, g);
                Slot* v = index.find(succ.first);
                if (!v)
                    continue;
                if (v->colour == Colour::White)
                {
                    vis.treeEdge(edge, g);
                    v->colour = Colour::Grey;
                    vis.discoverVertex(succ.first, g);
                    queue.push_back(succ.first);
                }
                else
                {
                    vis.nonTreeEdge(edge, g);
                    if (v->colour == Colour::Grey)
                        vis.grayTarget(edge, g);
                    else
                        vis.blackTarget(edge, g);
                }
            }
            uSlot->colour = Colour::Black;
        }
        vis.finishVertex(u, g);
    }
}

// Whether a path of edges leads from start to target; start reaches itself,
// also when it is not a vertex. Walks forward from start and backward from
// target by turns and stops when either walk meets the other or runs out, so
// it costs about what the smaller of the two sides holds: a link made at
// either end of a long chain, whichever end, looks at a vertex or two.
// It marks the vertices it walks (see beginWalk): one walk at a time on a graph.
template <class Node>
bool reaches(const IncidenceGraph<Node>& g, const Node& start, const Node& target)
{
    using Incidence = typename IncidenceGraph<Node>::Incidence;
    // Keys are equal as the vertex map compares them.
    if (!(start < target) && !(target < start))
        return true;
    const auto& vertices = g.getVertices();
    const auto from = vertices.find(start);
    const auto to = vertices.find(target);
    if (from == vertices.end() || to == vertices.end())
        return false;
    const unsigned walk = g.beginWalk();
    from->second.reachedFrom = walk;
    to->second.leadsTo = walk;
    std::vector<const Incidence*> ahead{&from->second};
    std::vector<const Incidence*> behind{&to->second};
    // Takes a vertex of one side and marks its neighbours on that side as
    // walked; true when one of them is already the other side's.
    auto step = [&](std::vector<const Incidence*>& side, bool forward)
    {
        const Incidence* u = side.back();
        side.pop_back();
        auto meets = [&](const Node& n)
        {
            auto v = vertices.find(n);
            if (v == vertices.end())
                return false;
            unsigned& mine = forward ? v->second.reachedFrom : v->second.leadsTo;
            const unsigned theirs = forward ? v->second.leadsTo : v->second.reachedFrom;
            if (mine == walk)
                return false;
            if (theirs == walk)
                return true;
            mine = walk;
            side.push_back(&v->second);
            return false;
        };
        if (forward)
            return std::any_of(u->out.begin(), u->out.end(),
                               [&](const auto& succ) { return meets(succ.first); });
        return std::any_of(u->in.begin(), u->in.end(), meets);
    };
    // One vertex of each side in turn. Either side that runs out has found
    // all it can reach without meeting the other's first vertex: no path.
    while (!ahead.empty() && !behind.empty())
        if (step(ahead, true) || (!ahead.empty() && step(behind, false)))
            return true;
    return false;
}

// Vertices in reverse order of finishing, so every edge's source comes before
// its target. A graph with a cycle has no such order: the result is empty.
template <class Node> void topologicalSort(const IncidenceGraph<Node>& g, std::vector<Node>& sorted)
{
    using G = IncidenceGraph<Node>;
    using OutIt = typename std::vector<Node>::reverse_iterator;

    sorted.resize(g.size());
    bool cycle = false;
    OutIt out = sorted.rbegin();
    TopoSortVisitor<G, OutIt> vis(out, cycle);
    depthFirstSearch(g, vis);
    if (cycle)
        sorted.clear();
}

} // namespace Graph
} // namespace Core
} // namespace Weft

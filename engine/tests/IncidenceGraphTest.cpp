/*
 * Builds graphs of ints by hand and checks what the incidence graph records for them and what its
 * sort and walks make of them. The first cases cover the bookkeeping: edges carry a count, and the
 * in and out entries at both ends must agree. The later ones run the sort, both walks and the
 * reachability test on acyclic, cyclic and very long graphs. The walks report through visitors, so
 * two tracing visitors record the events and pin down the exact visiting order.
 */
#include "Weft/Core/Graph/IncidenceGraph.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Weft::Core::Graph;

namespace
{

using IntGraph = IncidenceGraph<int>;

// Position of each vertex in a sorted result, for "comes before" checks.
std::size_t positionOf(const std::vector<int>& order, int v)
{
    // A vertex missing from the order gives order.size(), past every real position.
    return std::find(order.begin(), order.end(), v) - order.begin();
}

TEST(IncidenceGraphTest, ParallelLinksCountOnOneEdge)
{
    IntGraph g;
    g.addVertex(1);
    g.addVertex(2);
    g.addEdge(1, 2);
    g.addEdge(1, 2);
    EXPECT_EQ(g.getEdgeCount(1, 2), 2);
    // The second link raises the count on the edge; vertex 2 still lists 1 as a predecessor once.
    EXPECT_EQ(g.getVertices().at(2).in.count(1), 1u);

    g.removeEdge(1, 2);
    EXPECT_TRUE(g.hasEdge(1, 2));
    g.removeEdge(1, 2);
    EXPECT_FALSE(g.hasEdge(1, 2));
    EXPECT_TRUE(g.getVertices().at(2).in.empty());

    // Removing an edge that is not there leaves the graph as it was.
    g.removeEdge(1, 2);
    // 7 was never added; the size check below shows that the failed removal did not create it
    // either.
    g.removeEdge(7, 1);
    EXPECT_EQ(g.getEdgeCount(1, 2), 0);
    EXPECT_EQ(g.size(), 2u);
}

TEST(IncidenceGraphTest, AddVertexEmptiesAnExistingEntry)
{
    IntGraph g;
    // addEdge creates the vertices it names, so addVertex(1) then meets an entry that already has
    // an edge.
    g.addEdge(1, 2);
    g.addVertex(1);
    EXPECT_FALSE(g.hasEdge(1, 2));
}

TEST(IncidenceGraphTest, RemovingAVertexLeavesNoEdgeToIt)
{
    IntGraph g;
    g.addEdge(1, 2);
    g.addEdge(2, 3);
    g.removeVertex(2);
    EXPECT_FALSE(g.hasVertex(2));
    EXPECT_TRUE(g.getVertices().at(1).out.empty());
    EXPECT_TRUE(g.getVertices().at(3).in.empty());

    std::vector<int> order;
    topologicalSort(g, order);
    // Only 1 and 3 are left; a stale edge at either would bring 2 back into the sort.
    EXPECT_EQ(order.size(), 2u);
}

TEST(IncidenceGraphTest, SortPutsEverySourceBeforeItsTarget)
{
    // 1 -> 2 -> 3, 1 -> 3, 4 -> 3, 5 alone
    IntGraph g;
    for (int v = 1; v <= 5; ++v)
        g.addVertex(v);
    g.addEdge(1, 2);
    g.addEdge(2, 3);
    g.addEdge(1, 3);
    g.addEdge(4, 3);

    std::vector<int> order;
    // Roots 1, 4 and 5 are walked in key order and finish as 3, 2, 1, 4, 5; the sort is the
    // reverse: 5, 4, 1, 2, 3.
    topologicalSort(g, order);
    ASSERT_EQ(order.size(), 5u);
    for (const auto& u : g.getVertices())
        for (const auto& v : u.second.out)
            EXPECT_LT(positionOf(order, u.first), positionOf(order, v.first))
                << u.first << " -> " << v.first;
    // Roots found later finish later and so come first.
    EXPECT_EQ(order.front(), 5);
}

TEST(IncidenceGraphTest, CyclicGraphSortsToNothingWithoutHanging)
{
    IntGraph g;
    // Every vertex here has a predecessor, so a walk that started only from roots would visit
    // nothing and miss both cycles.
    g.addEdge(1, 2);
    g.addEdge(2, 3);
    g.addEdge(3, 1);
    g.addEdge(4, 4);
    // Filled beforehand to show that a failed sort also clears what the caller passed in.
    std::vector<int> order{9, 9};
    topologicalSort(g, order);
    EXPECT_TRUE(order.empty());

    bool found = false;
    FindCycleVisitor<IntGraph> vis(found);
    depthFirstSearch(g, vis);
    EXPECT_TRUE(found);
}

TEST(IncidenceGraphTest, LongChainsWalkWithoutRecursion)
{
    // Deep enough to overflow the stack of a recursive walk.
    const int n = 100000;
    IntGraph g;
    // v = 0 adds 99999 -> 99998 and the last v, 99998, adds 1 -> 0, so the single root has the
    // highest key and the whole chain is one deep walk.
    for (int v = 0; v < n - 1; ++v)
        g.addEdge(n - 1 - v, n - 2 - v); // keys descend along the chain
    std::vector<int> order;
    topologicalSort(g, order);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(order[i], n - 1 - i);

    bool reached = false;
    ReachableVisitor<IntGraph> vis(0, reached);
    breadthFirstSearch(g, n - 1, vis);
    EXPECT_TRUE(reached);
    EXPECT_TRUE(reaches(g, n - 1, 0));
    EXPECT_FALSE(reaches(g, 0, n - 1));
}

TEST(IncidenceGraphTest, ReachabilityFollowsEdgeDirection)
{
    // Both walks answer alike: the visitor's and the one that stops early.
    IntGraph g;
    g.addEdge(1, 2);
    g.addEdge(2, 3);
    g.addEdge(1, 3);
    g.addEdge(3, 5);
    g.addVertex(4);
    struct Case
    {
        int from, to;
        bool reached;
    } cases[] = {{1, 3, true},  {3, 1, false}, {2, 2, true},  {4, 1, false},
                 {1, 4, false}, {1, 5, true},  {5, 2, false}, {9, 9, true}};
    // A vertex reaches itself without lying on a cycle, as 2 does; that holds even for 9, which is
    // not in the graph.
    for (const Case& c : cases)
    {
        bool reached = false;
        ReachableVisitor<IntGraph> vis(c.to, reached);
        breadthFirstSearch(g, c.from, vis);
        EXPECT_EQ(reached, c.reached) << c.from << " -> " << c.to;
        EXPECT_EQ(reaches(g, c.from, c.to), c.reached) << c.from << " -> " << c.to;
    }
}

// Records the events of both walks so their order can be checked.
struct TraceDFS : DFSVisitor<IntGraph>
{
    // d and f mark a vertex discovered and finished, b and x a back edge and a forward or cross
    // edge with both ends: b12 is the back edge 1 -> 2.
    std::vector<std::string> events;
    void discoverVertex(const int& u, const IntGraph&) override
    {
        events.push_back("d" + std::to_string(u));
    }
    void finishVertex(const int& u, const IntGraph&) override
    {
        events.push_back("f" + std::to_string(u));
    }
    void backEdge(const Edge& e, const IntGraph&) override
    {
        events.push_back("b" + std::to_string(e.first) + std::to_string(e.second));
    }
    void forwardOrCrossEdge(const Edge& e, const IntGraph&) override
    {
        events.push_back("x" + std::to_string(e.first) + std::to_string(e.second));
    }
};

TEST(IncidenceGraphTest, DepthFirstStartsFromRootsInKeyOrder)
{
    // 3 has no predecessor and is visited before 1, which sits on a cycle.
    IntGraph g;
    g.addEdge(1, 2);
    g.addEdge(2, 1);
    g.addEdge(3, 2);
    TraceDFS vis;
    depthFirstSearch(g, vis);
    // From 3 the walk goes to 2 and then 1, whose edge to 2 meets a vertex still open. Starting at
    // 1 would have given d1, d2, b21, f2, f1, d3, x32, f3.
    const std::vector<std::string> expected{"d3", "d2", "d1", "b12", "f1", "f2", "f3"};
    EXPECT_EQ(vis.events, expected);
}

struct TraceBFS : BFSVisitor<IntGraph>
{
    std::vector<int> discovered;
    void discoverVertex(const int& u, const IntGraph&) override { discovered.push_back(u); }
};

TEST(IncidenceGraphTest, BreadthFirstDiscoversLevelByLevel)
{
    IntGraph g;
    g.addEdge(1, 5);
    g.addEdge(1, 2);
    g.addEdge(5, 3);
    g.addEdge(2, 4);
    g.addEdge(4, 1);
    TraceBFS vis;
    breadthFirstSearch(g, 1, vis);
    // 2 comes before 5 by key, though 5 was linked first. Then 2 yields 4 before 5 yields 3, and 4
    // -> 1 adds nothing because 1 is already discovered.
    const std::vector<int> expected{1, 2, 5, 4, 3};
    EXPECT_EQ(vis.discovered, expected);
}

} // namespace

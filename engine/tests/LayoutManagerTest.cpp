#include "PinTestSupport.h"

#include "Weft/Core/InputPin.h"
#include "Weft/Core/OutputPin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace Weft::Core;
using PinTest::Block;
using PinTest::Flow;

namespace
{

std::size_t positionOf(const LayoutManager& flow, const PinManager* pm)
{
    const auto& order = flow.getSortedNodes();
    return std::find(order.begin(), order.end(), pm) - order.begin();
}

// A block with one input and one output of int.
struct Node : Block
{
    explicit Node(const std::string& name) : Block(name) {}
    InputPin<int> in{"in", this};
    OutputPin<int> out{"out", this};
};

struct TwoBlocks : ::testing::Test
{
    Flow flow{"F"};
    Node a{"A"}, b{"B"};

    void SetUp() override
    {
        flow.addToLayout(&a);
        flow.addToLayout(&b);
    }
};

TEST_F(TwoBlocks, AddingSetsTheManagerAndAVertex)
{
    EXPECT_EQ(a.getManager(), &flow);
    EXPECT_EQ(a.getSynchronizer(), flow.getSynchronizer());
    EXPECT_EQ(a.in.getSynchronizer(), flow.getSynchronizer());
    EXPECT_TRUE(flow.getLayout().hasVertex(&a));
    EXPECT_EQ(flow.getSortedNodes().size(), 2u);
}

TEST_F(TwoBlocks, LinkInsideTheFlowIsAnEdgeAndOrdersTheBlocks)
{
    OutputPin<int> second("second", &a);
    InputPin<int> in2("in2", &b);
    a.out.addTarget(b.in);
    EXPECT_TRUE(b.in.getIsSynchronous());
    EXPECT_EQ(flow.getLayout().getEdgeCount(&a, &b), 1);
    EXPECT_LT(positionOf(flow, &a), positionOf(flow, &b));

    second.addTarget(in2);
    EXPECT_EQ(flow.getLayout().getEdgeCount(&a, &b), 2);
    second.removeTarget(in2);
    EXPECT_EQ(flow.getLayout().getEdgeCount(&a, &b), 1);
    a.out.removeTarget(b.in);
    EXPECT_FALSE(flow.getLayout().hasEdge(&a, &b));
}

TEST_F(TwoBlocks, LinkThatClosesACycleIsAsynchronous)
{
    a.out.addTarget(b.in);
    const LayoutManager::SortedNodes before = flow.getSortedNodes();
    b.out.addTarget(a.in);
    EXPECT_FALSE(a.in.getIsSynchronous());
    EXPECT_FALSE(flow.getLayout().hasEdge(&b, &a));
    EXPECT_EQ(flow.getSortedNodes(), before);

    // Removing the asynchronous link leaves the edge of the other alone.
    b.out.removeTarget(a.in);
    EXPECT_TRUE(flow.getLayout().hasEdge(&a, &b));
}

TEST_F(TwoBlocks, SelfLinkIsAsynchronous)
{
    a.out.addTarget(a.in);
    EXPECT_FALSE(a.in.getIsSynchronous());
    EXPECT_FALSE(flow.getLayout().hasEdge(&a, &a));
    EXPECT_EQ(flow.getSortedNodes().size(), 2u);
}

TEST_F(TwoBlocks, LinkAcrossFlowsChangesNeitherGraph)
{
    Flow other("G");
    Node c("C");
    other.addToLayout(&c);
    a.out.addTarget(c.in);
    c.out.addTarget(b.in);
    EXPECT_FALSE(c.in.getIsSynchronous());
    EXPECT_FALSE(b.in.getIsSynchronous());
    EXPECT_TRUE(flow.getLayout().getVertices().at(&a).out.empty());
    EXPECT_TRUE(other.getLayout().getVertices().at(&c).out.empty());
}

TEST_F(TwoBlocks, RemovingABlockDropsOnlyItsSynchronousLinks)
{
    Flow other("G");
    Node c("C");
    other.addToLayout(&c);
    a.out.addTarget(b.in);
    b.out.addTarget(c.in);
    c.out.addTarget(a.in);

    flow.removeFromLayout(&b);
    EXPECT_EQ(b.getManager(), nullptr);
    EXPECT_FALSE(flow.getLayout().hasVertex(&b));
    EXPECT_FALSE(b.in.isAttached());
    EXPECT_TRUE(flow.getLayout().getVertices().at(&a).out.empty());
    EXPECT_EQ(flow.getSortedNodes(), LayoutManager::SortedNodes{&a});
    EXPECT_TRUE(c.in.isAttached()); // to the other flow: kept
    EXPECT_TRUE(a.in.isAttached());
}

TEST(LayoutManagerTest, ChainKeepsItsOrderWhereverAnUnlinkedBlockGoes)
{
    Flow flow("F");
    Node p("P"), q("Q"), r("R"), s("S");
    for (Node* n : {&r, &s, &q, &p})
        flow.addToLayout(n);
    q.out.addTarget(r.in);
    p.out.addTarget(q.in);
    ASSERT_EQ(flow.getSortedNodes().size(), 4u);
    EXPECT_LT(positionOf(flow, &p), positionOf(flow, &q));
    EXPECT_LT(positionOf(flow, &q), positionOf(flow, &r));
    EXPECT_LT(positionOf(flow, &s), 4u);
}

TEST(LayoutManagerTest, ChainBuiltLinkByLinkKeepsItsOrder)
{
    // Every change re-sorts the whole layout, so this stays moderate.
    const int n = 1000;
    Flow flow("F");
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < n; ++i)
    {
        nodes.push_back(std::make_unique<Node>("N" + std::to_string(i)));
        flow.addToLayout(nodes.back().get());
    }
    // Linked from the end, so each link's target already reaches the rest.
    for (int i = n - 1; i > 0; --i)
        nodes[i - 1]->out.addTarget(nodes[i]->in);
    const auto& order = flow.getSortedNodes();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(order[i], nodes[i].get()) << i;
    // Closing the chain into a ring is refused as an edge.
    nodes[n - 1]->out.addTarget(nodes[0]->in);
    EXPECT_FALSE(nodes[0]->in.getIsSynchronous());
    EXPECT_EQ(order.size(), static_cast<std::size_t>(n));
}

TEST(LayoutManagerTest, LayoutOfTenThousandBlocksSortsWithoutRecursion)
{
    const int n = 10000;
    std::vector<std::unique_ptr<Block>> blocks;
    LayoutManager::Layout layout;
    for (int i = 0; i < n; ++i)
    {
        blocks.push_back(std::make_unique<Block>("N" + std::to_string(i)));
        layout.addVertex(blocks.back().get());
    }
    for (int i = 0; i + 1 < n; ++i)
        layout.addEdge(blocks[i].get(), blocks[i + 1].get());
    LayoutManager::SortedNodes order;
    Weft::Core::Graph::topologicalSort(layout, order);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(order[i], blocks[i].get()) << i;
    bool reached = false;
    Weft::Core::Graph::ReachableVisitor<LayoutManager::Layout> visitor(blocks[0].get(), reached);
    Weft::Core::Graph::breadthFirstSearch(layout, static_cast<PinManager*>(blocks[n - 1].get()),
                                          visitor);
    EXPECT_FALSE(reached);
}

TEST(LayoutManagerTest, NullPinManagerIsRefused)
{
    Flow flow("F");
    EXPECT_THROW(flow.addToLayout(nullptr), Poco::NullPointerException);
    EXPECT_THROW(flow.removeFromLayout(nullptr), Poco::NullPointerException);
}

} // namespace

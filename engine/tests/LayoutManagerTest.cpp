/*
 * Lays blocks out in flows, links and unlinks their pins, and checks that three views of the
 * result agree: the synchronous flag on each input, the edges in the layout graph, and the sorted
 * order of the blocks. A link becomes an edge only when both blocks are in the same flow and it
 * closes no cycle; otherwise it is still made, but asynchronous. Small fixture tests pin down each
 * rule. Table-driven tests then replay sequences of changes, and one compares the engine's cycle
 * test with a simple reachability model kept beside it.
 */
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

// A block that is not in the order gets the order's size, so comparing the result with that size
// tells whether the block is there at all.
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

// The flow is declared before the blocks, so the blocks are destroyed first, while the flow still
// exists; the tests can therefore leave them laid out.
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
    // The pin was built before its block was laid out, so joining the flow has to pass the
    // synchronizer on to existing pins.
    EXPECT_EQ(a.in.getSynchronizer(), flow.getSynchronizer());
    EXPECT_TRUE(flow.getLayout().hasVertex(&a));
    EXPECT_EQ(flow.getSortedNodes().size(), 2u);
}

TEST_F(TwoBlocks, LinkInsideTheFlowIsAnEdgeAndOrdersTheBlocks)
{
    // A second pair of pins between the same two blocks. The graph knows blocks, not pins, so both
    // links share one edge and its count tells them apart: 1, 2, then 1 again, and no edge after
    // the last removal.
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
    // Copied, so that the comparison after the second link cannot be with the live order itself.
    const LayoutManager::SortedNodes before = flow.getSortedNodes();
    // b is already reachable from a, so this link would close a cycle. It is made all the same,
    // but it adds no edge and so cannot disturb the order.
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
    // The shortest cycle: a block counts as reaching itself, so no other link is needed for this
    // one to be refused as an edge.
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
    // a -> c -> b closes no cycle; these links are asynchronous only because each joins blocks of
    // different flows.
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
    // The three links form a ring, but only a -> b stays within one flow and is synchronous; the
    // other two cross to the other flow and back.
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
    // Laid out against the direction of the chain, so the right order can come only from the links
    // and not from the sequence of adding.
    for (Node* n : {&r, &s, &q, &p})
        flow.addToLayout(n);
    q.out.addTarget(r.in);
    p.out.addTarget(q.in);
    ASSERT_EQ(flow.getSortedNodes().size(), 4u);
    EXPECT_LT(positionOf(flow, &p), positionOf(flow, &q));
    EXPECT_LT(positionOf(flow, &q), positionOf(flow, &r));
    // s has no links and may stand anywhere; the check only says that it is present, since a
    // missing block would give 4.
    EXPECT_LT(positionOf(flow, &s), 4u);
}

TEST(LayoutManagerTest, ChainBuiltLinkByLinkKeepsItsOrder)
{
    const int n = 1000;
    Flow flow("F");
    // The flow knows the blocks by address, so they are held by pointer: growing the vector must
    // not move them.
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < n; ++i)
    {
        nodes.push_back(std::make_unique<Node>("N" + std::to_string(i)));
        flow.addToLayout(nodes.back().get());
    }
    // Linked from the end, so each link's target already reaches the rest.
    for (int i = n - 1; i > 0; --i)
        nodes[i - 1]->out.addTarget(nodes[i]->in);
    // A chain through all the blocks has exactly one valid order, so every position can be
    // compared, not just neighbours.
    const auto& order = flow.getSortedNodes();
    ASSERT_EQ(order.size(), static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        ASSERT_EQ(order[i], nodes[i].get()) << i;
    // Closing the chain into a ring is refused as an edge.
    nodes[n - 1]->out.addTarget(nodes[0]->in);
    EXPECT_FALSE(nodes[0]->in.getIsSynchronous());
    EXPECT_EQ(order.size(), static_cast<std::size_t>(n));
}

// A block with three inputs, so that it can take several links.
struct Joint : Block
{
    explicit Joint(const std::string& name) : Block(name) {}
    InputPin<int> in0{"in0", this};
    InputPin<int> in1{"in1", this};
    InputPin<int> in2{"in2", this};
    OutputPin<int> out{"out", this};

    // Any index other than 0 and 1 gives in2.
    InputPin<int>& input(int i) { return i == 0 ? in0 : i == 1 ? in1 : in2; }
};

// One change of a flow of five joints: a link from's out -> to's input, its
// removal, or to taken out of the layout or laid out again.
struct LayoutChange
{
    enum Kind
    {
        Link,
        Unlink,
        Remove,
        Add
    } kind;
    // Joint numbers, 0 to 4. Remove and Add act on to alone and use neither from nor input.
    int from;
    int to;
    // Which of the target's three inputs takes the link; an Unlink must name the input that its
    // Link used.
    int input;
};

struct OrderCase
{
    const char* shape;
    // Applied twice to the same joints, once with the order asked for after each change and once
    // only at the end.
    std::vector<LayoutChange> changes;
    // Links that the engine makes asynchronous, as they would close a cycle.
    int asynchronous;
};

// Links of the five joints by input, 1 for synchronous, 0 for asynchronous,
// -1 for none: the outcome of a run besides its order.
std::vector<int> linkStates(const std::vector<std::unique_ptr<Joint>>& joints)
{
    // Three entries per joint, so input i of joint j is at 3 * j + i: input 0 of joint 2 is entry
    // 6.
    std::vector<int> states;
    for (const auto& joint : joints)
        for (int i = 0; i < 3; ++i)
            states.push_back(!joint->input(i).isAttached()        ? -1
                             : joint->input(i).getIsSynchronous() ? 1
                                                                  : 0);
    return states;
}

// Every edge's source before its target, and every laid-out block once.
void expectValidOrder(const LayoutManager& flow, const std::string& when)
{
    const LayoutManager::SortedNodes order = flow.getSortedNodes();
    // A failed ASSERT leaves only this helper, so the calling test goes on to its next step.
    ASSERT_EQ(order.size(), flow.getLayout().size()) << when;
    for (const auto& vertex : flow.getLayout().getVertices())
        for (const auto& edge : vertex.second.out)
            EXPECT_LT(positionOf(flow, vertex.first), positionOf(flow, edge.first))
                << when << ": " << vertex.first->getName() << " -> " << edge.first->getName();
}

// The order is sorted when asked for, not at each change: asked for once
// after a batch of changes, it is the order asked for after every change.
TEST(LayoutManagerTest, OrderAfterABatchOfChangesIsTheOrderBuiltChangeByChange)
{
    using C = LayoutChange;
    // {C::Link, 2, 3, 1} links joint 2's out to joint 3's in1. Where several links run into one
    // joint, as in the diamond and the fan-in, each has an input of its own.
    const std::vector<OrderCase> cases = {
        {"chain",
         {{C::Link, 0, 1, 0}, {C::Link, 1, 2, 0}, {C::Link, 2, 3, 0}, {C::Link, 3, 4, 0}},
         0},
        {"chain linked from its end",
         {{C::Link, 3, 4, 0}, {C::Link, 2, 3, 0}, {C::Link, 1, 2, 0}, {C::Link, 0, 1, 0}},
         0},
        {"diamond",
         {{C::Link, 0, 1, 0}, {C::Link, 0, 2, 0}, {C::Link, 1, 3, 0}, {C::Link, 2, 3, 1}},
         0},
        {"fan-out",
         {{C::Link, 4, 0, 0}, {C::Link, 4, 1, 0}, {C::Link, 4, 2, 0}, {C::Link, 4, 3, 0}},
         0},
        {"fan-in",
         {{C::Link, 1, 0, 0}, {C::Link, 2, 0, 1}, {C::Link, 3, 0, 2}, {C::Link, 0, 4, 0}},
         0},
        {"cycle closed by an asynchronous link",
         {{C::Link, 0, 1, 0}, {C::Link, 1, 2, 0}, {C::Link, 2, 3, 0}, {C::Link, 3, 0, 0}},
         1},
        {"links removed",
         {{C::Link, 0, 1, 0},
          {C::Link, 0, 2, 0},
          {C::Link, 1, 3, 0},
          {C::Link, 2, 3, 1},
          {C::Unlink, 0, 1, 0},
          {C::Unlink, 1, 3, 0},
          {C::Link, 3, 1, 0}},
         0},
        {"link reversed", {{C::Link, 0, 1, 0}, {C::Unlink, 0, 1, 0}, {C::Link, 1, 0, 0}}, 0},
        // Either of the two leaves an order that ties between the unlinked
        // blocks would sort otherwise, wherever they were allocated.
        {"link removed last", {{C::Link, 0, 1, 0}, {C::Unlink, 0, 1, 0}}, 0},
        {"other way round, removed last", {{C::Link, 1, 0, 0}, {C::Unlink, 1, 0, 0}}, 0},
        {"cycle opened by a removal",
         {{C::Link, 0, 1, 0}, {C::Link, 1, 0, 0}, {C::Unlink, 0, 1, 0}, {C::Link, 2, 1, 0}},
         1},
        {"block taken out and laid out again",
         {{C::Link, 0, 1, 0},
          {C::Link, 1, 2, 0},
          {C::Remove, 0, 1, 0},
          {C::Add, 0, 1, 0},
          {C::Link, 2, 1, 0}},
         0},
    };

    for (const OrderCase& c : cases)
    {
        SCOPED_TRACE(c.shape);
        Flow flow("F");
        std::vector<std::unique_ptr<Joint>> joints;
        for (int i = 0; i < 5; ++i)
            joints.push_back(std::make_unique<Joint>(std::string(1, char('A' + i))));
        // Both runs start from this same sequence of adding, so a difference in the result can
        // come only from when the order was asked for.
        auto layOut = [&]
        {
            for (const auto& joint : joints)
                flow.addToLayout(joint.get());
        };
        auto apply = [&](const LayoutChange& change)
        {
            // Both numbers are looked up for every kind of change, so Remove and Add need a valid
            // from as well; the table gives 0.
            Joint& from = *joints[change.from];
            Joint& to = *joints[change.to];
            switch (change.kind)
            {
            case C::Link:
                from.out.addTarget(to.input(change.input));
                break;
            case C::Unlink:
                from.out.removeTarget(to.input(change.input));
                break;
            case C::Remove:
                flow.removeFromLayout(&to);
                break;
            case C::Add:
                flow.addToLayout(&to);
                break;
            }
        };

        layOut();
        for (std::size_t i = 0; i < c.changes.size(); ++i)
        {
            apply(c.changes[i]);
            // This check asks for the order and so makes the flow sort after every change. Without
            // it both runs would sort only at the end, and the comparison would prove nothing.
            expectValidOrder(flow, "after change " + std::to_string(i));
        }
        const LayoutManager::SortedNodes changeByChange = flow.getSortedNodes();
        const std::vector<int> statesChangeByChange = linkStates(joints);
        // Whether a link is synchronous is settled when it is made. In the cycle opened by a
        // removal, 1 -> 0 is made while 0 -> 1 stands and stays asynchronous after 0 -> 1 is gone,
        // so the count is 1.
        EXPECT_EQ(std::count(statesChangeByChange.begin(), statesChangeByChange.end(), 0),
                  c.asynchronous);

        // The same blocks, so that ties between them break the same way.
        for (const auto& joint : joints)
            flow.removeFromLayout(joint.get());
        // Taking a block out of the layout drops only its synchronous links. The asynchronous
        // ones, such as 3 -> 0 in the closed cycle, have to be cut here or the second run would
        // start with them still attached.
        for (const auto& joint : joints)
            joint->detach();
        layOut();
        // The order is not asked for inside this loop, so all the changes pile up before a single
        // sort.
        for (const LayoutChange& change : c.changes)
            apply(change);
        // This demands more than a valid order: even blocks with no link between them must stand
        // in the same places as before.
        EXPECT_EQ(flow.getSortedNodes(), changeByChange);
        EXPECT_EQ(linkStates(joints), statesChangeByChange);
        expectValidOrder(flow, "after the batch");
        for (const auto& joint : joints)
            flow.removeFromLayout(joint.get());
    }
}

// Six joints linked in the case's order; after every link each link that
// could be made next is tried on the joints' last inputs: it is refused as
// synchronous exactly where its target already reaches its source through
// the synchronous links so far, self-links included.
TEST(LayoutManagerTest, CycleTestRefusesExactlyTheLinksThatCloseACycle)
{
    const int n = 6;
    struct Case
    {
        const char* order;
        std::vector<std::pair<int, int>> links; // at most two into a joint
    };
    // In all cases but the last, every link runs from a lower to a higher number, so none closes a
    // cycle. In the ring, 3 -> 1, 3 -> 0 and 2 -> 0 do, and they become asynchronous.
    const std::vector<Case> cases = {
        {"chain along", {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5}}},
        {"chain from its end", {{4, 5}, {3, 4}, {2, 3}, {1, 2}, {0, 1}}},
        {"chain from its middle out", {{2, 3}, {1, 2}, {3, 4}, {0, 1}, {4, 5}}},
        {"chain from both ends in", {{0, 1}, {4, 5}, {1, 2}, {3, 4}, {2, 3}}},
        {"two chains joined in the middle", {{0, 1}, {1, 2}, {3, 4}, {4, 5}, {2, 3}}},
        {"shortcuts over the middle", {{4, 5}, {2, 3}, {0, 1}, {0, 3}, {3, 4}, {1, 2}, {2, 5}}},
        {"fan into the middle", {{0, 3}, {1, 3}, {3, 4}, {4, 5}, {2, 4}}},
        {"ring closed at either end", {{1, 2}, {2, 3}, {3, 1}, {0, 1}, {3, 0}, {2, 0}}},
    };

    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.order);
        Flow flow("F");
        std::vector<std::unique_ptr<Joint>> joints;
        for (int i = 0; i < n; ++i)
        {
            joints.push_back(std::make_unique<Joint>(std::string(1, char('A' + i))));
            flow.addToLayout(joints.back().get());
        }
        // The synchronous links so far, and what reaches what through them.
        bool edge[n][n] = {};
        // Walks the edge matrix with its own stack, independent of the engine's graph. The start
        // is marked as seen at once, so a joint reaches itself and self-links are expected to be
        // refused.
        auto reaches = [&](int from, int to) -> bool
        {
            std::vector<bool> seen(n);
            std::vector<int> open{from};
            seen[from] = true;
            while (!open.empty())
            {
                const int u = open.back();
                open.pop_back();
                for (int v = 0; v < n; ++v)
                    if (edge[u][v] && !seen[v])
                        seen[v] = true, open.push_back(v);
            }
            return seen[to];
        };
        auto expectOnlyCyclesRefused = [&](const std::string& after)
        {
            for (int from = 0; from < n; ++from)
                for (int to = 0; to < n; ++to)
                {
                    // in2 is reserved for these trial links: the cases put at most two links into
                    // a joint, and those take in0 and in1.
                    InputPin<int>& probe = joints[to]->in2;
                    joints[from]->out.addTarget(probe);
                    // The arguments are swapped on purpose: from -> to closes a cycle when to
                    // already reaches from. With 0 -> 1 and 1 -> 2 in place, trying 2 -> 0 asks
                    // reaches(0, 2), which is true, so the link must be asynchronous.
                    EXPECT_EQ(probe.getIsSynchronous(), !reaches(to, from))
                        << after << ": " << from << " -> " << to;
                    // Undone at once, so that the next trial finds the input free and no trial
                    // edge affects the answers that follow.
                    joints[from]->out.removeTarget(probe);
                }
        };

        int inputsUsed[n] = {};
        // With no edges yet, only the 6 self-links among the 36 trials are refused.
        expectOnlyCyclesRefused("no link");
        for (const auto& link : c.links)
        {
            const std::string made =
                std::to_string(link.first) + " -> " + std::to_string(link.second);
            // The first link into a joint takes in0 and the second in1; a third would take the
            // input needed for the trials.
            InputPin<int>& in = joints[link.second]->input(inputsUsed[link.second]++);
            joints[link.first]->out.addTarget(in);
            const bool closesCycle = reaches(link.second, link.first);
            EXPECT_EQ(in.getIsSynchronous(), !closesCycle) << made;
            // A link that closes a cycle is not entered in the model, since an asynchronous link
            // is no edge and must not count when later links are judged.
            edge[link.first][link.second] = edge[link.first][link.second] || !closesCycle;
            expectOnlyCyclesRefused("after " + made);
        }
        expectValidOrder(flow, "at the end");
        for (const auto& joint : joints)
            flow.removeFromLayout(joint.get());
    }
}

TEST(LayoutManagerTest, LayoutOfTenThousandBlocksSortsWithoutRecursion)
{
    const int n = 10000;
    std::vector<std::unique_ptr<Block>> blocks;
    // A bare layout graph without a flow, so only the sort and the walk are exercised on pointer
    // vertices, with no pins or links involved.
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
    // The walk starts at the last block of the chain, which has no outgoing edge, so it ends there
    // without reaching the first.
    Weft::Core::Graph::ReachableVisitor<LayoutManager::Layout> visitor(blocks[0].get(), reached);
    Weft::Core::Graph::breadthFirstSearch(layout, static_cast<PinManager*>(blocks[n - 1].get()),
                                          visitor);
    EXPECT_FALSE(reached);
}

TEST(LayoutManagerTest, NullPinManagerIsRefused)
{
    Flow flow("F");
    EXPECT_THROW(flow.addToLayout(nullptr), Poco::NullPointerException);
    // Taking out a null is an error too, not a silent no-op.
    EXPECT_THROW(flow.removeFromLayout(nullptr), Poco::NullPointerException);
}

} // namespace

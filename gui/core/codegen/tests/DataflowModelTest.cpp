// The model of a custom sensor flow on its own: edges, the graph they make,
// and the removal of edges and nodes, on real blocks.
#include "Bench/Testing/CodegenFlow.h"
#include "Bench/Testing/Failure.h"

#include "Bench/FilterElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

namespace Bench
{
namespace AST
{
namespace
{

using Primitive::Edge;
using Primitive::Node;
using Primitive::OrderedNode;
using Testing::CodegenFlow;
using Testing::failureOf;

class DataflowModelTest : public ::testing::Test
{
protected:
    // Counts the links between two nodes as the graph sees them, 0 when there is none. The graph's
    // vertices are OrderedNode, so the pointers are wrapped for the look-up.
    int graphCount(Node* from, Node* to) const
    {
        return d.graph.getEdgeCount(OrderedNode(from), OrderedNode(to));
    }

    CodegenFlow f;
    // Members are initialised in the order they are declared: f has to stand before the blocks it
    // creates, and d and the blocks before the nodes.
    FilterElement* t = f.add("T", "Through");
    FilterElement* p = f.add("P", "Pair");
    FilterElement* b = f.add("B", "Feedback");
    Dataflow d;
    Node* tNode = d.createNode(t);
    Node* pNode = d.createNode(p);
    Node* bNode = d.createNode(b);
};

TEST_F(DataflowModelTest, EdgesAndTheGraph)
{
    // Set before anything is connected to B, so that the edge into its loop pin is marked
    // toFeedback and left out of the graph.
    bNode->feedback = true;
    Edge* toA = d.connect(t->getOutputPin("out"), p->getInputPin("a"), false);
    Edge* toB = d.connect(t->getOutputPin("out"), p->getInputPin("b"), true);
    Edge* toLoop = d.connect(p->getOutputPin("out"), b->getInputPin("loop"), false);

    EXPECT_EQ(d.edges.size(), 3u);
    EXPECT_EQ(graphCount(tNode, pNode), 2) << "two links, one graph edge counted twice";
    EXPECT_TRUE(toB->optional);
    EXPECT_TRUE(toLoop->toFeedback);
    EXPECT_EQ(graphCount(pNode, bNode), 0) << "no graph edge into a feedback node";
    // Both edges leave the same pin, and connectedOutputs counts pins, not edges.
    EXPECT_EQ(tNode->connectedOutputs.size(), 1u);
    EXPECT_EQ(tNode->getOutputEdges(t->getOutputPin("out")), (std::vector<Edge*>{toA, toB}));
    EXPECT_EQ(pNode->findInputEdge(p->getInputPin("b")), toB);

    // Takes the graph count from 2 to 1. Only the removal of the second edge clears the graph edge
    // and the connected output.
    d.removeEdge(toA);
    EXPECT_EQ(graphCount(tNode, pNode), 1);
    EXPECT_EQ(tNode->connectedOutputs.size(), 1u) << "one edge still leaves the pin";
    d.removeEdge(toB);
    EXPECT_FALSE(d.graph.hasEdge(OrderedNode(tNode), OrderedNode(pNode)));
    EXPECT_TRUE(tNode->connectedOutputs.empty());
    EXPECT_EQ(pNode->findInputEdge(p->getInputPin("a")), nullptr);
    // The edge from P to B remains: a feedback edge is stored in edges although the graph does not
    // know it.
    EXPECT_EQ(d.edges.size(), 1u);
}

TEST_F(DataflowModelTest, RemovingANodeTakesItsEdges)
{
    d.connect(t->getOutputPin("out"), p->getInputPin("a"), false);
    d.connect(t->getOutputPin("out"), p->getInputPin("b"), false);
    Edge* kept = d.connect(p->getOutputPin("out"), b->getInputPin("in"), false);
    // Feeds T from outside the flow. The input owns this edge, so it appears among the input edges
    // of T but not in the dataflow's edges.
    DataInput* input = d.createInput(t->getInputPin("in"));

    EXPECT_EQ(input->edge->targetNode, tNode);
    EXPECT_EQ(tNode->inputEdges, std::vector<Edge*>{input->edge.get()});
    EXPECT_TRUE(tNode->isFedByInput());
    EXPECT_EQ(d.edges.count(input->edge.get()), 0u) << "an input's edge is its own";

    // Both edges from T to P go with the node, which leaves P without inputs. The edge from P to B
    // does not touch T and stays.
    d.removeNode(tNode);
    EXPECT_EQ(d.nodes.size(), 2u);
    EXPECT_EQ(d.findNode(t), nullptr);
    EXPECT_EQ(d.graph.size(), 2u);
    EXPECT_TRUE(pNode->inputEdges.empty());
    EXPECT_EQ(pNode->outputEdges, std::vector<Edge*>{kept});
    EXPECT_EQ(d.edges.size(), 1u);
    EXPECT_EQ(input->edge->sourceInput, input) << "the input keeps its edge";
}

TEST_F(DataflowModelTest, LookUpsNameWhatIsMissing)
{
    // Added to the flow after the fixture made its nodes, so this block has none. getNode throws
    // for it, where findNode returns null for a block without a node.
    FilterElement* other = f.add("Other", "Through");
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { d.getNode(other); }),
              "Cannot find node for block 'Other'");
    // T does have a node, but creating one sets neither data definitions nor symbols, so both
    // look-ups throw and name the pin by its path.
    EXPECT_EQ(
        failureOf<Poco::NotFoundException>([&] { tNode->getDataDefinition(t->getInputPin("in")); }),
        "Unknown data definition of input pin 'Fusion.T.in'");
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { tNode->getSymbol(t->getOutputPin("out")); }),
              "Unknown symbol of output pin 'Fusion.T.out'");
    EXPECT_EQ(d.getNode(p), pNode);
    // The graph orders nodes by short path, whatever their creation order.
    EXPECT_EQ(d.graph.getVertices().begin()->first.get(), bNode);
}

} // namespace
} // namespace AST
} // namespace Bench

// What the model builder makes of custom sensor flows that pass its checks:
// C names, unused blocks, the order of nodes, and the data definitions,
// states and functions of each node.
#include "Bench/Testing/CodegenFlow.h"
#include "Bench/Testing/DataDescription.h"

#include "Bench/ElementBase.h"
#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/CodegenProject.h"

#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace Bench
{
namespace AST
{
namespace
{

using Primitive::Node;
using Testing::CodegenFlow;
using Testing::describe;

std::vector<std::string> nodeNames(const std::vector<Node*>& nodes)
{
    std::vector<std::string> names;
    for (const Node* node : nodes)
        names.push_back(node->name);
    return names;
}

// Gives the nodes as the dataflow stores them, sorted by short path in the tests below. The
// overload above is handed the order list, where a producer stands before its consumers.
std::vector<std::string> nodeNames(const Dataflow& dataflow)
{
    std::vector<std::string> names;
    for (const auto& node : dataflow.nodes)
        names.push_back(node->name);
    return names;
}

// The calls share one builder and each result is taken for the calls after it, so the rows depend
// on their order.
TEST(DataflowBuilderTest, Symbols)
{
    Dataflow dataflow;
    // The caller's names are taken before the first call. The builder has a word data of its own,
    // which moves to data_0 because the caller already holds data.
    DataflowBuilder builder(dataflow, {"data", "taken"});
    // Characters not allowed in a C name become underscores, then a number is added until the name
    // is free: "a b" gives a_b, "a.b" gives a_b too and becomes a_b_0, and a_b ends as a_b_1.
    // "data" gets data_1 since data_0 is gone. The accented letters are two bytes each in UTF-8,
    // hence two underscores for each.
    const std::pair<const char*, const char*> cases[] = {
        {"a b", "a_b"},       {"a.b", "a_b_0"},
        {"a_b", "a_b_1"},     {"data", "data_1"},
        {"taken", "taken_0"}, {"9lives", "_lives"},
        {"+-.", "___"},       {"", ""},
        {"", "_0"},           {"for", "for_0"},
        {"self", "self_0"},   {"\xc3\xa9t\xc3\xa9", "__t__"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(builder.makeSymbol(c.first), c.second) << c.first;
    // The set holds the reserved words along with the symbols made, so for and for_0 are both in
    // it.
    const std::set<std::string>& symbols = builder.getSymbols();
    for (const char* name : {"data", "data_0", "data_1", "available", "size", "taken", "taken_0",
                             "_lives", "for", "for_0", "result_ok"})
        EXPECT_EQ(symbols.count(name), 1u) << name;
}

TEST(DataflowBuilderTest, NamesOfTheFlowItsNodesPinsAndInputs)
{
    CodegenFlow f;
    // The leading digit and the space are both replaced, which gives _nd_fusion.
    f.fusion->setElementName("2nd fusion");
    FilterElement* a = f.add("x y", "Through");
    // Block y inside group x has the short path "x.y". Together with "x y" and "x-y" that makes
    // three blocks whose names all reduce to x_y.
    FilterGroupElement* inner = f.fusion->createGroup("x");
    FilterElement* b = f.project.add(inner, "y", "Through");
    FilterElement* c = f.add("x-y", "Through");
    f.input("Raw data", a, "in");
    // Into and out of the inner group through its border.
    ExportInputPinElement* into = inner->createInputPin("in");
    // The border pins of the group only pass data through: the model holds three nodes, with a
    // feeding b and b feeding c, and none for the group.
    into->setExportedPin(b->getInputPin("in"));
    ExportOutputPinElement* from = inner->createOutputPin("out");
    from->setExportedPin(b->getOutputPin("out"));
    Testing::CodegenProject::link(a->getOutputPin("out"), into);
    Testing::CodegenProject::link(from, c->getInputPin("in"));
    f.output(c);
    ASSERT_EQ(f.build({"data"}), "");

    const Dataflow& d = f.dataflow;
    EXPECT_EQ(d.name, "_nd_fusion");
    EXPECT_EQ(d.includeFile, "_nd_fusion.inc");
    // Short paths sorted: "x y", "x-y", "x.y".
    EXPECT_EQ(nodeNames(d), (std::vector<std::string>{"x_y", "x_y_0", "x_y_1"}));
    EXPECT_EQ(d.nodes[0]->getSymbol(a->getInputPin("in")), "in_x_y_in");
    // Node 2 is b although it was created second, because the dot sorts after the space and the
    // hyphen. The pin symbol joins the direction, the node's unique name and the pin name, so
    // equal pin names do not clash.
    EXPECT_EQ(d.nodes[2]->getSymbol(b->getOutputPin("out")), "out_x_y_1_out");
    ASSERT_EQ(d.inputs.size(), 1u);
    EXPECT_EQ(d.inputs[0]->name, "Raw data");
    // The symbol is in lower case with the space replaced, while name keeps the text as the user
    // wrote it.
    EXPECT_EQ(d.inputs[0]->symbol, "raw_data");
    EXPECT_EQ(d.inputs[0]->sensorType, "accelerometer");
    EXPECT_EQ(d.inputs[0]->padding, 2);
    EXPECT_EQ(d.inputs[0]->dependency, f.sensor());
    EXPECT_EQ(describe(d.inputs[0]->data.definition), "0x44 Vector 1x3");
    // The three blocks form one chain behind the single input, so the nodes that depend on it are
    // the whole order.
    EXPECT_EQ(nodeNames(d.inputs[0]->nodes), nodeNames(d.order));
    // The caller's "data" pushed the reserved word on.
    EXPECT_EQ(f.builder->getSymbols().count("data_0"), 1u);
    EXPECT_TRUE(f.builder->getWarnings().empty());
}

TEST(DataflowBuilderTest, UnusedBlocksGoLastFirst)
{
    CodegenFlow f;
    FilterElement* t = f.add("T", "Through");
    FilterElement* u1 = f.add("U1", "Through");
    FilterElement* u2 = f.add("U2", "Through");
    f.input("In", t, "in");
    f.output(t);
    // U1 and U2 hang off T without reaching the output. U2 feeds nothing and goes first; only then
    // is U1 without a consumer, which explains the order of the two warnings.
    CodegenFlow::link(t, "out", u1, "in");
    CodegenFlow::link(u1, "out", u2, "in");
    ASSERT_EQ(f.build(), "");

    const auto& warnings = f.builder->getWarnings();
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0].text, "Unused block 'Fusion.U2' from data-flow");
    EXPECT_EQ(warnings[0].element, u2);
    EXPECT_EQ(warnings[1].text, "Unused block 'Fusion.U1' from data-flow");
    EXPECT_EQ(warnings[1].element, u1);
    EXPECT_EQ(nodeNames(f.dataflow), std::vector<std::string>{"t"});
    EXPECT_EQ(nodeNames(f.dataflow.order), std::vector<std::string>{"t"});
    // The links T to U1 and U1 to U2 went with their blocks. The link from T to the flow's output
    // is not kept in edges, but it still counts among the output edges of T.
    EXPECT_TRUE(f.dataflow.edges.empty());
    EXPECT_EQ(f.dataflow.graph.size(), 1u);
    EXPECT_EQ(f.dataflow.nodes[0]->outputEdges.size(), 1u) << "the output edge stays";
}

TEST(DataflowBuilderTest, AConsumerOfAnInputStays)
{
    CodegenFlow f;
    FilterElement* t = f.add("T", "Through");
    FilterElement* sink = f.add("Log", "Sink");
    f.input("In", t, "in");
    f.output(t);
    // The second input, Tap, gets a sensor of its own, because attaching one sensor to two inputs
    // is refused. Log does not lead to the output, yet being fed by an input keeps it from being
    // dropped as unused.
    Testing::CodegenProject::link(
        f.addOutside("Gyro", "Sensor")->getOutputPin("data"),
        Testing::CodegenProject::exportInput(f.fusion, "Tap", sink->getInputPin("in")));
    ASSERT_EQ(f.build(), "");

    EXPECT_TRUE(f.builder->getWarnings().empty());
    EXPECT_EQ(nodeNames(f.dataflow), (std::vector<std::string>{"log", "t"}));
    const Node* log = f.dataflow.nodes[0].get();
    ASSERT_EQ(log->inputEdges.size(), 1u);
    EXPECT_EQ(log->inputEdges[0], f.dataflow.inputs[1]->edge.get());
    EXPECT_EQ(describe(log->getDataDefinition(sink->getInputPin("in"))), "0x44 Vector 1x3 v");
}

// Two chains A -> B and C -> D meet in P, which feeds the output.
std::vector<std::string> buildChains(const std::vector<int>& creationOrder,
                                     std::string& definitions)
{
    CodegenFlow f;
    const std::pair<const char*, const char*> blocks[] = {
        {"A", "Source"}, {"B", "Through"}, {"C", "Source"}, {"D", "Through"}, {"P", "Pair"}};
    // Looking up a name that was not created would insert a null pointer, so creationOrder has to
    // hold each index of blocks once.
    std::map<std::string, FilterElement*> made;
    for (int index : creationOrder)
        made[blocks[index].first] = f.add(blocks[index].first, blocks[index].second);
    CodegenFlow::link(made["A"], "out", made["B"], "in");
    CodegenFlow::link(made["C"], "out", made["D"], "in");
    CodegenFlow::link(made["B"], "out", made["P"], "a");
    CodegenFlow::link(made["D"], "out", made["P"], "b");
    f.output(made["P"]);
    // The data starts at Source blocks, which give 1x1, and not at the 1x3 sensor, so the Format
    // has to be 'f' for the sizes to agree.
    f.fusion->setProperty("Format", "f");
    // EXPECT is used because ASSERT macros return without a value and do not compile in a function
    // that returns a vector.
    EXPECT_EQ(f.build(), "");
    std::ostringstream text;
    // Writes the data definitions of each node's pins in processing order, so a difference in them
    // shows even when the names come out in the same order.
    for (const Node* node : f.dataflow.order)
    {
        text << node->name << ":";
        for (const ElementBase* pin : node->element->getInputPins())
            text << " " << describe(node->getDataDefinition(pin));
        for (const ElementBase* pin : node->element->getOutputPins())
            text << " " << describe(node->getDataDefinition(pin));
        text << ";";
    }
    definitions = text.str();
    return nodeNames(f.dataflow.order);
}

TEST(DataflowBuilderTest, OrderDependsOnNamesOnly)
{
    std::string first;
    // Each producer stands before its consumer and the chains are not interleaved: C and D, then A
    // and B, then P, which needs both.
    EXPECT_EQ(buildChains({0, 1, 2, 3, 4}, first),
              (std::vector<std::string>{"c", "d", "a", "b", "p"}));
    // Each list is another permutation of the block indexes; the first creates P before the blocks
    // that feed it.
    const std::vector<std::vector<int>> shuffled = {
        {4, 3, 2, 1, 0}, {2, 0, 4, 1, 3}, {1, 3, 0, 4, 2}};
    for (const auto& order : shuffled)
    {
        std::string definitions;
        EXPECT_EQ(buildChains(order, definitions),
                  (std::vector<std::string>{"c", "d", "a", "b", "p"}));
        EXPECT_EQ(definitions, first);
    }
}

} // namespace
} // namespace AST
} // namespace Bench

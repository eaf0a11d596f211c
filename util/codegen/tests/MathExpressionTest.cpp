// Trees built node by node: call nodes and their function copies, collections
// and empty children.
#include "Util/CallExpression.h"
#include "Util/ExpressionNodes.h"
#include "Util/OperatorExpression.h"
#include "Util/ParamCollection.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <vector>

namespace
{

using namespace Util;
using Ptr = MathExpression::Ptr;

// Counts its live copies and records the arguments it was called with.
struct Calls
{
    // Raised by the constructors of Twice and Minus and lowered by their destructors, so zero at
    // the end means that every clone was freed.
    std::atomic<int> live{0};
    // Shared by both functions, so it also shows the order of the calls.
    std::vector<double> arguments;
};

class Twice : public UnaryMathFunction
{
public:
    explicit Twice(Calls& calls) : _calls(calls) { ++_calls.live; }
    ~Twice() override { --_calls.live; }
    // Goes through the counting constructor. The implicit copy constructor would skip the
    // increment while the destructor still decrements.
    UnaryMathFunction* clone() const override { return new Twice(_calls); }
    double call(double x) const override
    {
        _calls.arguments.push_back(x);
        return 2 * x;
    }

private:
    // The counter must outlive every node that holds a clone; the test declares it before the
    // trees.
    Calls& _calls;
};

// Subtraction depends on argument order, so swapped operands would show in the result.
class Minus : public BinaryMathFunction
{
public:
    explicit Minus(Calls& calls) : _calls(calls) { ++_calls.live; }
    ~Minus() override { --_calls.live; }
    BinaryMathFunction* clone() const override { return new Minus(_calls); }
    double call(double x, double y) const override
    {
        _calls.arguments.push_back(x);
        _calls.arguments.push_back(y);
        return x - y;
    }

private:
    Calls& _calls;
};

Ptr constant(double value)
{
    return Ptr(new ValueExpression(value));
}

Ptr param(const std::string& name)
{
    return Ptr(new ParamExpression(name));
}

std::string printed(const Ptr& tree)
{
    std::ostringstream out;
    tree->print(out);
    return out.str();
}

TEST(MathExpressionTest, CallNodesOwnACopyOfTheirFunction)
{
    Calls calls;
    {
        // Both trees outlive the original functions below, so evaluation can succeed only through
        // the nodes' own copies.
        Ptr unary;
        Ptr binary;
        {
            const Twice twice(calls);
            const Minus minus(calls);
            unary = Ptr(new DynamicUnaryExpression(&twice, param("x"), "twice"));
            // The empty name is deliberate input: the node prints "XXX" in its place.
            binary = Ptr(new DynamicBinaryExpression(&minus, unary, constant(1), ""));
        }
        EXPECT_EQ(calls.live, 2) << "the nodes' own copies";
        EXPECT_EQ(binary->evaluate({{"x", 5}}), 9);
        // Twice gets 5 and returns 10; Minus then gets 10 and 1, which gives the 9 above.
        EXPECT_EQ(calls.arguments, (std::vector<double>{5, 10, 1}));
        EXPECT_EQ(printed(binary), "XXX(twice({x}),1)");
        std::set<std::string> names;
        binary->collectParams(names);
        EXPECT_EQ(names, std::set<std::string>{"x"});
    }
    EXPECT_EQ(calls.live, 0);
}

TEST(MathExpressionTest, CollectionsReportTheMissingName)
{
    const std::map<std::string, double> values{{"a", 1}};
    const MapParamCollection map(values);
    EXPECT_EQ(map.getValue("a"), 1);
    const struct
    {
        // Brace initialisation of this aggregate keeps the temporary VoidParamCollection alive as
        // long as cases. A constructor taking the reference would leave it dangling after the
        // declaration.
        const ParamCollection& collection;
        const char* name;
    } cases[] = {{map, "A"}, {map, ""}, {VoidParamCollection(), "a"}};
    for (const auto& c : cases)
    {
        try
        {
            c.collection.getValue(c.name);
            // Records a failure without throwing, so the handler below does not see it.
            ADD_FAILURE() << "no error for '" << c.name << "'";
        }
        catch (const Poco::NotFoundException& e)
        {
            EXPECT_EQ(e.message(), "Unknown parameter '" + std::string(c.name) + "'");
        }
    }
}

// Only a hand-made tree can hold an empty child; it fails cleanly.
TEST(MathExpressionTest, EmptyChildFailsWithoutCrashing)
{
    // Each empty child must be reached by evaluation. The conditional therefore has condition 0,
    // which selects the empty third child; with 1 it would return without touching it.
    const Ptr trees[] = {
        Ptr(new BinaryExpression<expression_grammar::AddOp>(constant(1), Ptr())),
        Ptr(new UnaryExpression<expression_grammar::NegOp>(Ptr())),
        Ptr(new ConditionalExpression(constant(0), constant(1), Ptr())),
    };
    for (const Ptr& tree : trees)
    {
        EXPECT_THROW(tree->evaluate(), Poco::NullPointerException);
        std::set<std::string> names;
        EXPECT_THROW(tree->collectParams(names), Poco::NullPointerException);
        std::ostringstream out;
        EXPECT_THROW(tree->print(out), Poco::NullPointerException);
    }
}

} // namespace

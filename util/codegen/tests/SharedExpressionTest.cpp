// One tree evaluated by several threads at once, each with its own
// parameters, while they copy and drop references to it. Also run in the
// race build.
#include "Util/CallExpression.h"
#include "Util/ExpressionNodes.h"
#include "Util/OperatorExpression.h"

#include <Poco/Exception.h>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace
{

using namespace Util;
using namespace Util::expression_grammar;
using Ptr = MathExpression::Ptr;

// Lets four threads evaluate one expression tree with their own parameters while they copy and
// drop references to it, and counts wrong results and expected failures in atomics. The main
// thread gives up its reference once the threads are started, so the tree is freed by whichever
// thread lets go last. This counter of live Square objects then shows that the function inside the
// tree went with it.
std::atomic<int> liveFunctions{0};

class Square : public UnaryMathFunction
{
public:
    Square() { ++liveFunctions; }
    ~Square() override { --liveFunctions; }
    UnaryMathFunction* clone() const override { return new Square; }
    double call(double x) const override { return x * x; }
};

// square({x}) / ({y} % 2 == 1 ? 1 : {y})
Ptr buildTree()
{
    const Ptr x(new ParamExpression("x"));
    // Used at two places in the tree, so one node has two parents.
    const Ptr y(new ParamExpression("y"));
    // Destroyed on return; the call node keeps a clone, which stays counted until the tree is
    // freed.
    const Square square;
    const Ptr squared(new DynamicUnaryExpression(&square, x, "square"));
    const Ptr odd(
        new BinaryExpression<EqOp>(Ptr(new BinaryExpression<ModOp>(y, Ptr(new ValueExpression(2)))),
                                   Ptr(new ValueExpression(1))));
    return Ptr(new BinaryExpression<DivOp>(
        squared, Ptr(new ConditionalExpression(odd, Ptr(new ValueExpression(1)), y))));
}

TEST(SharedExpressionTest, FourThreadsEvaluateOneTree)
{
    constexpr int threadCount = 4;
    constexpr int rounds = 2000;
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    std::atomic<int> failed{0};
    {
        const Ptr tree = buildTree();
        for (int t = 0; t < threadCount; ++t)
        {
            threads.emplace_back(
                [tree, t, &wrong, &failed]()
                {
                    for (int i = 0; i < rounds; ++i)
                    {
                        const Ptr copy = tree; // reference counts change on every thread
                        // Gives each thread its own range, 0 to 7999 in total. Squares and their
                        // halves are exact in a double, so results can be compared with !=.
                        const double x = t * rounds + i;
                        const double y = (i % 3) + 1; // 1, 2 or 3
                        // For y = 1 and 3 the remainder is 1 and the divisor becomes 1; for y = 2
                        // the divisor is y itself.
                        const double expected = y == 2 ? x * x / 2 : x * x;
                        if (copy->evaluate({{"x", x}, {"y", y}}) != expected)
                            ++wrong;
                        // A failing evaluation leaves the shared tree intact.
                        try
                        {
                            // 0 % 2 is not 1, so the divisor is y = 0 and the division raises,
                            // even for x = 0.
                            copy->evaluate({{"x", x}, {"y", 0}});
                            ++wrong;
                        }
                        catch (const Poco::LogicException&)
                        {
                            ++failed;
                        }
                    }
                });
        }
    } // the threads hold the last references
    // The counters below are final only after every thread has been joined.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(failed, threadCount * rounds);
    EXPECT_EQ(liveFunctions, 0) << "the last thread to drop the tree frees it";
}

} // namespace

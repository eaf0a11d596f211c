// Cost of the element-wise array blocks in a pass, against the plain matrix
// expression written into a preallocated matrix: one block of one input, and
// every two-input element-wise block of the internal and embeddable families
// on inputs of one shape.
#include "BlockPassBench.h"

#include <cmath>

namespace
{

using namespace BlockPassBench;

// The count is even, so a ramp symmetric about zero has no element at zero: the two in the middle
// are -1/999 and 1/999, and the quotient cases never divide by zero.
const Eigen::Index columns = 1000;
const std::string internal = "WeftPluginArrayMathInternal-1.2.4";
const std::string embeddable = "WeftPluginArrayMathEmbeddable-1.2.4";

CvxMatrixXd ramp()
{
    return Eigen::RowVectorXd::LinSpaced(columns, -1.0, 1.0);
}

void BM_FilterCWiseAbs(benchmark::State& state)
{
    const CvxMatrixXd in = ramp();
    CvxMatrixXd out(1, columns);
    blockAgainstPlain(state, internal, "FilterCWiseAbs", {{"arrayIn", in}},
                      [&]
                      {
                          out = in.cwiseAbs();
                          // Nothing reads out afterwards, so without these two calls the compiler
                          // could drop the computation being timed.
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

using Array = Eigen::Array<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Plain = void (*)(const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out);

// A two-input block and the plain expression computing what it does.
struct TwoInputCase
{
    const std::string* plugin;
    const char* type;
    Plain plain;
};

// Turns an expression in A and B into a function that Plain can point to, which works because the
// lambda captures nothing. A and B are views, so no operand is copied, and the result goes
// straight into out. Commas in an argument must stay inside parentheses, as in binaryExpr(...), or
// the preprocessor splits it.
#define PLAIN(EXPRESSION)                                                                          \
    [](const CvxMatrixXd& a, const CvxMatrixXd& b, CvxMatrixXd& out)                               \
    {                                                                                              \
        const auto A = a.array();                                                                  \
        const auto B = b.array();                                                                  \
        static_cast<void>(A);                                                                      \
        static_cast<void>(B);                                                                      \
        out = (EXPRESSION).matrix();                                                               \
    }

// Rounds the quotient down, so the result takes the sign of b, where std::fmod keeps the sign of
// a: for -1 and 3 the floor is -1 and the result 2, but std::fmod gives -1.
double modulo(double a, double b)
{
    return a - b * std::floor(a / b);
}

// Similar rows differ between the families: FilterCWiseAtan2 takes y from B but BlockATan2 from A,
// and FilterCWiseMod uses std::fmod but BlockMod uses modulo. The power rows meet negative bases
// with fractional exponents, so part of their plain output is NaN.
const TwoInputCase twoInputCases[] = {
    {&internal, "FilterCWisePlus", PLAIN(A + B)},
    {&internal, "FilterCWiseMinus", PLAIN(A - B)},
    {&internal, "FilterCWiseProduct", PLAIN(A * B)},
    {&internal, "FilterCWiseQuotient", PLAIN(A / B)},
    {&internal, "FilterCWiseAdd", PLAIN(A + B)},
    {&internal, "FilterCWiseSub", PLAIN(A - B)},
    {&internal, "FilterCWiseMult", PLAIN(A * B)},
    {&internal, "FilterCWiseDiv", PLAIN(A / B)},
    {&internal, "FilterCWiseEqual", PLAIN((A == B).cast<double>())},
    {&internal, "FilterCWiseNotEqual", PLAIN((A != B).cast<double>())},
    {&internal, "FilterCWiseGreater", PLAIN((A > B).cast<double>())},
    {&internal, "FilterCWiseGreaterEqual", PLAIN((A >= B).cast<double>())},
    {&internal, "FilterCWiseLess", PLAIN((A < B).cast<double>())},
    {&internal, "FilterCWiseLessEqual", PLAIN((A <= B).cast<double>())},
    {&internal, "FilterCWiseAtan2",
     PLAIN(A.binaryExpr(B, [](double x, double y) { return std::atan2(y, x); }))},
    {&internal, "FilterCWiseMod",
     PLAIN(A.binaryExpr(B, [](double x, double y) { return std::fmod(x, y); }))},
    {&internal, "FilterCWisePow",
     PLAIN(A.binaryExpr(B, [](double x, double y) { return std::pow(x, y); }))},
    {&embeddable, "BlockAdd", PLAIN(A + B)},
    {&embeddable, "BlockSub", PLAIN(A - B)},
    {&embeddable, "BlockMult", PLAIN(A * B)},
    {&embeddable, "BlockDiv", PLAIN(A / B)},
    {&embeddable, "BlockMod", PLAIN(A.binaryExpr(B, &modulo))},
    {&embeddable, "BlockLess", PLAIN((A < B).cast<double>())},
    {&embeddable, "BlockLessEqual", PLAIN((A <= B).cast<double>())},
    {&embeddable, "BlockGreater", PLAIN((A > B).cast<double>())},
    {&embeddable, "BlockGreaterEqual", PLAIN((A >= B).cast<double>())},
    {&embeddable, "BlockEqual", PLAIN((A == B).cast<double>())},
    {&embeddable, "BlockNotEqual", PLAIN((A != B).cast<double>())},
    {&embeddable, "BlockAnd", PLAIN(((A != 0.0) && (B != 0.0)).cast<double>())},
    {&embeddable, "BlockOr", PLAIN(((A != 0.0) || (B != 0.0)).cast<double>())},
    {&embeddable, "BlockPow",
     PLAIN(A.binaryExpr(B, [](double x, double y) { return std::pow(x, y); }))},
    {&embeddable, "BlockATan2",
     PLAIN(A.binaryExpr(B, [](double x, double y) { return std::atan2(x, y); }))},
};

#undef PLAIN

void twoInputBlock(benchmark::State& state, const TwoInputCase& c)
{
    const CvxMatrixXd a = ramp();
    // Some elements equal to A's, so that the comparisons see every outcome.
    CvxMatrixXd b = a.reverse().eval();
    // Columns 0 to 249 are now equal; in 250 to 499 A is negative and B positive, and from 500 on
    // A is the greater.
    b.leftCols(columns / 4) = a.leftCols(columns / 4);
    // Compares addresses, not text, so a table row must point at this very string to get the pin
    // names of its family.
    const bool embeddableBlock = c.plugin == &embeddable;
    CvxMatrixXd out(1, columns);
    blockAgainstPlain(state, *c.plugin, c.type,
                      {{embeddableBlock ? "a" : "arrayA", a}, {embeddableBlock ? "b" : "arrayB", b}},
                      [&]
                      {
                          c.plain(a, b, out);
                          benchmark::DoNotOptimize(out.data());
                          benchmark::ClobberMemory();
                      });
}

// Manual time, because an iteration also runs the feeders alone and the plain expression, and just
// the difference set by SetIterationTime should count. Each iteration makes 2000 passes of each
// kind.
BENCHMARK(BM_FilterCWiseAbs)->UseManualTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    // These cases come from a table at run time, so they must be registered here, before
    // RunSpecifiedBenchmarks looks for them.
    for (const TwoInputCase& c : twoInputCases)
        benchmark::RegisterBenchmark((std::string("BM_") + c.type).c_str(), twoInputBlock, c)
            ->UseManualTime()
            ->Iterations(50);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

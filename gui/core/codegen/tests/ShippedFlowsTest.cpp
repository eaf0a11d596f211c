// Custom sensor flows a user builds from the shipped embeddable blocks, run
// back to back: the generated C answers each recorded event as the desktop.
#include "Bench/Testing/BackToBack.h"

#include "Bench/FilterElement.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Bench
{
namespace
{

using Testing::EmbeddableFlow;

// The text is rows, columns, then the elements, so "1 3 0.1 -0.2 0.05" is a row of three. The
// constant leaves on the "data" pin.
FilterElement* constantBlock(EmbeddableFlow& f, const QString& name, const char* matrix)
{
    FilterElement* block = f.add(name, "BlockValue");
    block->setProperty("value", matrix);
    return block;
}

// name = a op b, on the "out" or "data" pins given.
FilterElement* operation(EmbeddableFlow& f, const QString& name, const char* type, FilterElement* a,
                         const char* aPin, FilterElement* b, const char* bPin)
{
    // The order of the operands counts for division and comparison: a is the dividend or the left
    // side. The result leaves on "out".
    FilterElement* block = f.add(name, type);
    EmbeddableFlow::link(a, aPin, block, "a");
    EmbeddableFlow::link(b, bPin, block, "b");
    return block;
}

FilterElement* unaryOperation(EmbeddableFlow& f, const QString& name, const char* type,
                              FilterElement* in, const char* pin)
{
    // Also used for folds such as the array sum, where several values go in and one comes out on
    // "out".
    FilterElement* block = f.add(name, type);
    EmbeddableFlow::link(in, pin, block, "in");
    return block;
}

// The norm of (accelerometer counts * gain + offset).
void accelerometerNorm(EmbeddableFlow& f)
{
    // Each axis has its own gain and offset. The counts {100, -200, 981} become {1, -2.5, -9.81},
    // then {1.1, -2.7, -9.76}; the squares add up to 103.7576 and the norm is about 10.186.
    FilterElement* gain = operation(f, "Gain", "BlockMult", f.in, "data",
                                    constantBlock(f, "G", "1 3 0.01 0.0125 -0.01"), "data");
    FilterElement* offset = operation(f, "Offset", "BlockAdd", gain, "out",
                                      constantBlock(f, "O", "1 3 0.1 -0.2 0.05"), "data");
    FilterElement* squares = unaryOperation(f, "Squares", "BlockSqr", offset, "out");
    FilterElement* sum = unaryOperation(f, "Sum", "BlockArraySum", squares, "out");
    f.output(unaryOperation(f, "Norm", "BlockSqrt", sum, "out"), "out");
}

// q := normalised(q * [1, w dt / 2]) for each gyroscope sample w, from the
// identity.
void gyroscopeIntegration(EmbeddableFlow& f)
{
    // The Feedback carries q from one event to the next; everything below computes the new q from
    // it and the current sample.
    FilterElement* q = f.add("Q", "BlockFeedback");
    q->setProperty("initial", "1 4 1 0 0 0");
    // The 1 x 1 factor applies to all three rates. 0.005 is dt / 2, so a sample stands for 0.01 s;
    // integratedQuaternions repeats the number and has to change with it.
    FilterElement* half = operation(f, "Half", "BlockMult", f.in, "data",
                                    constantBlock(f, "HalfDt", "1 1 0.005"), "data");
    // Puts the real part 1 in front of the three halved angles to make a 1 x 4 quaternion.
    FilterElement* step = f.add("Step", "BlockHConcat");
    EmbeddableFlow::link(constantBlock(f, "One", "1 1 1"), "data", step, "data1");
    EmbeddableFlow::link(half, "out", step, "data2");
    FilterElement* product = f.add("Product", "BlockQuaternionMult");
    // q is the left factor and the step the right one. The quaternion product is not commutative,
    // so swapping them would give another rotation.
    EmbeddableFlow::link(q, "data", product, "quatA");
    EmbeddableFlow::link(step, "data", product, "quatB");
    FilterElement* squares = unaryOperation(f, "Squares", "BlockSqr", product, "quatOut");
    FilterElement* norm = unaryOperation(
        f, "Norm", "BlockSqrt", unaryOperation(f, "Sum", "BlockArraySum", squares, "out"), "out");
    // Without this division the norm would grow at every turning step, as the step quaternion is
    // longer than 1 whenever w is not 0.
    FilterElement* unit = operation(f, "Unit", "BlockDiv", product, "quatOut", norm, "out");
    // The normalised value is what goes back into the loop, so the next step starts from a unit
    // quaternion.
    EmbeddableFlow::link(unit, "out", q, "data");
    f.output(unit, "out");
}

// on := x > 2 or (on and x >= 1); the counter counts the passes from off to on.
void hysteresisCounter(EmbeddableFlow& f)
{
    // Holds the state of the previous event. For 2.5, 1.5, 0.5, 1.5 the state is on, on, off, off:
    // 1.5 keeps it on but does not switch it on.
    FilterElement* on = f.add("On", "BlockFeedback");
    on->setProperty("initial", "1 1 0");
    FilterElement* above = operation(f, "Above", "BlockGreater", f.in, "data",
                                     constantBlock(f, "High", "1 1 2"), "data");
    FilterElement* notBelow = operation(f, "NotBelow", "BlockGreaterEqual", f.in, "data",
                                        constantBlock(f, "Low", "1 1 1"), "data");
    FilterElement* held = operation(f, "Held", "BlockAnd", on, "data", notBelow, "out");
    FilterElement* next = operation(f, "Next", "BlockOr", above, "out", held, "out");
    EmbeddableFlow::link(next, "out", on, "data");
    // Negates the stored state, not the new one: a pass is "on now and off before". Taken from
    // Next, the two would exclude each other and nothing would be counted.
    FilterElement* off = unaryOperation(f, "Off", "BlockNot", on, "data");
    FilterElement* rising = operation(f, "Rising", "BlockAnd", next, "out", off, "out");
    FilterElement* count = f.add("Count", "BlockFeedback");
    count->setProperty("initial", "1 1 0");
    FilterElement* sum = operation(f, "Sum", "BlockAdd", count, "data", rising, "out");
    EmbeddableFlow::link(sum, "out", count, "data");
    // The output is taken after the addition, so a pass is counted at the very event that causes
    // it.
    f.output(sum, "out");
}

// The two loops start from their Feedback's "initial", which the desktop
// block does not send (its loop never starts): their answers are computed
// here.
Testing::Answers integratedQuaternions(const std::vector<Testing::Values>& samples)
{
    // The same steps as gyroscopeIntegration, in double precision and starting from the same
    // identity.
    Testing::Answers answers;
    double q[4] = {1, 0, 0, 0};
    for (const Testing::Values& w : samples)
    {
        const double b[4] = {1, w[0] * 0.005, w[1] * 0.005, w[2] * 0.005};
        // The quaternion product q * b, real part first. It goes into a separate array because
        // each component needs all four old values of q.
        const double p[4] = {q[0] * b[0] - q[1] * b[1] - q[2] * b[2] - q[3] * b[3],
                             q[0] * b[1] + q[1] * b[0] + q[2] * b[3] - q[3] * b[2],
                             q[0] * b[2] - q[1] * b[3] + q[2] * b[0] + q[3] * b[1],
                             q[0] * b[3] + q[1] * b[2] - q[2] * b[1] + q[3] * b[0]};
        const double norm = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2] + p[3] * p[3]);
        for (int k = 0; k < 4; ++k)
            q[k] = p[k] / norm;
        answers.push_back(Testing::Values(q, q + 4));
    }
    return answers;
}

Testing::Answers countedCrossings(const std::vector<Testing::Values>& samples)
{
    Testing::Answers answers;
    bool on = false;
    int count = 0;
    for (const Testing::Values& x : samples)
    {
        // The upper limit is strict and the lower one is not: a sample of 2 does not switch on but
        // holds, and 1 still holds.
        const bool next = x[0] > 2 || (on && x[0] >= 1);
        // Must come before on is overwritten, as it compares the new state with the old. The
        // samples of the test give 0, 1, 1, 1, 1, 2, 2, 2, 3.
        count += next && !on ? 1 : 0;
        on = next;
        answers.push_back(Testing::Values{double(count)});
    }
    return answers;
}

TEST(ShippedFlowsTest, GeneratedCodeAnswersAsTheDesktopFlow)
{
    // The first flow has no loop and is checked against the desktop's answers; the other two pass
    // a function that computes theirs. The counts include both ends of the 16-bit range, 32767 and
    // -32768. The flag true also runs a flow on the emulated Cortex-M4.
    Testing::expectBackToBack({
        {"accelerometer norm",
         "s16@3",
         "f@1",
         accelerometerNorm,
         {{100, -200, 981}, {0, 0, 0}, {-1200, 340, 15}, {32767, -32768, 1}},
         true},
        {"gyroscope integration",
         "f@3",
         "f@4",
         gyroscopeIntegration,
         {{0.1, 0, 0}, {0.1, 0.2, -0.3}, {1.5, -2, 0.25}, {0, 0, 3}, {-1, -1, -1}},
         true,
         integratedQuaternions},
        {"threshold with hysteresis and a counter",
         "f@1",
         "s32@1",
         hysteresisCounter,
         {{0}, {2.5}, {1.5}, {0.5}, {1.5}, {3}, {2}, {0.9}, {4}},
         true,
         countedCrossings},
    });
}

} // namespace
} // namespace Bench

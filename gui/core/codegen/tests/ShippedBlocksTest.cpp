// Every block type of the embeddable plug-ins the application ships, each in
// a custom sensor flow of its own built from those plug-ins with the help
// documents beside them: Generate code succeeds, and the generated C fed with
// a recorded input answers as the desktop block does.
#include "Bench/Testing/BackToBack.h"
#include "Bench/Testing/EmbeddableFlow.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>

namespace Bench
{
namespace
{

using Testing::Blocks;
using Testing::EmbeddableFlow;
using Testing::Values;

// Wires the block under test (already in Fusion) between f.in and the output.
using Wiring = std::function<void(EmbeddableFlow& f, FilterElement* block)>;

// Input columns [index, index + count), counted from 0, cut out by a slice block of their own:
// cols(f, 1, 3) on {1, 4, -2, 7} gives {4, -2, 7} on the slice's "out" pin.
FilterElement* cols(EmbeddableFlow& f, int index, int count)
{
    // The number makes each slice's name unique, so that a wiring can ask for several slices in
    // one flow. It is shared by all flows of the process and goes on counting, so a slice's name
    // depends on what ran before.
    static int serial = 0;
    FilterElement* slice = f.add("C" + QString::number(++serial), "BlockColSlice");
    slice->setProperty("index", std::to_string(index));
    slice->setProperty("count", std::to_string(count));
    EmbeddableFlow::link(f.in, "data", slice, "in");
    return slice;
}

// from's output ("out", or "data" of the input) as rows x columns.
FilterElement* reshaped(EmbeddableFlow& f, int rows, int columns, FilterElement* from = nullptr)
{
    // Counts apart from the slices: the "Shape" prefix already keeps these names from meeting the
    // "C" ones.
    static int serial = 0;
    FilterElement* shape = f.add("Shape" + QString::number(++serial), "BlockReshape");
    shape->setProperty("rows", std::to_string(rows));
    shape->setProperty("cols", std::to_string(columns));
    // The pin follows the source: the flow's input sends on "data", any other source is taken to
    // send on "out". A slice from cols() can therefore be passed as from, a block that answers on
    // "data" cannot.
    EmbeddableFlow::link(from ? from : f.in, from ? "out" : "data", shape, "data");
    // The matrix leaves on the block's "data" pin, unlike a slice's "out"; callers link from
    // there.
    return shape;
}

// A gate passing input columns [1, 1 + count) when column 0 is not 0.
FilterElement* gated(EmbeddableFlow& f, int count)
{
    // The name is fixed, unlike those of the slices, so a wiring calls this once per flow. The
    // gated columns leave on "data"; when the gate is shut, the block behind it receives nothing
    // at that event.
    FilterElement* gate = f.add("Gate", "BlockIf");
    EmbeddableFlow::link(cols(f, 0, 1), "out", gate, "cond");
    EmbeddableFlow::link(cols(f, 1, count), "out", gate, "data");
    return gate;
}

// The whole input goes to one pin and one pin goes to the output. The returned function keeps the
// two pointers, not copies of the names, and runs long after this call, so pass string literals.
Wiring unary(const char* in = "in", const char* out = "out")
{
    return [=](EmbeddableFlow& f, FilterElement* b)
    {
        EmbeddableFlow::link(f.in, "data", b, in);
        f.output(b, out);
    };
}

// a: the first half of the input, b: the second.
Wiring binary(int half)
{
    // The sensor format must hold 2 * half values. With half = 2 the event {3, -7, 2, 2} gives a =
    // {3, -7} and b = {2, 2}, so an element-wise sum is {5, -5}.
    return [=](EmbeddableFlow& f, FilterElement* b)
    {
        EmbeddableFlow::link(cols(f, 0, half), "out", b, "a");
        EmbeddableFlow::link(cols(f, half, half), "out", b, "b");
        f.output(b, "out");
    };
}

// The six input values become a matrix of 2 rows and 3 columns. The two sizes differ on purpose of
// the check: a fold along the wrong direction would give the wrong number of results.
Wiring reduction()
{
    return [](EmbeddableFlow& f, FilterElement* b)
    {
        EmbeddableFlow::link(reshaped(f, 2, 3), "data", b, "in");
        f.output(b, "out");
    };
}

// The input plus the block's constant.
Wiring constant()
{
    // A constant has no input to wire, so the sum is what ties the answer to the incoming event.
    return [](EmbeddableFlow& f, FilterElement* b)
    {
        FilterElement* sum = f.add("Sum", "BlockAdd");
        EmbeddableFlow::link(f.in, "data", sum, "a");
        EmbeddableFlow::link(b, "data", sum, "b");
        f.output(sum, "out");
    };
}

// Puts the setting of properties in front of another wiring. Both arguments are copied into the
// returned function, since it runs when the flow is built and not when the table is.
Wiring withProperties(std::map<std::string, std::string> properties, Wiring then)
{
    return [=](EmbeddableFlow& f, FilterElement* b)
    {
        // A map hands them out in key order, not in the order written in the table: "cols" is set
        // before "rows".
        for (const auto& p : properties)
            b->setProperty(QString::fromStdString(p.first), p.second);
        // The links come last, so the block has its properties before anything is connected to it.
        then(f, b);
    };
}

// One row of a family table. The formats read as element type, then @, then the number of values:
// "f@4" is four floats and "u8@2" two bytes. Each event must hold exactly the number of values the
// sensor format names.
struct Case
{
    // The name under which the flow adds the block, also the key of the coverage test and of
    // OnCortexM4. A type may appear in one row among all the families.
    std::string type;
    std::string sensorFormat;
    std::string outputFormat;
    // Called with a fresh flow and the tested block already added to it; it has to make every link
    // and name the output.
    Wiring wiring;
    // Fed in this order to one flow, which matters for the blocks with state: feedback, delay,
    // windows and edges answer from earlier events too.
    std::vector<Values> events;
    // Instead of the desktop's answers (see Testing::BackToBackCase).
    std::function<Testing::Answers(const std::vector<Values>&)> reference = nullptr;
};

// initial + the sum of the first values so far, at every event: a loop
// through a Feedback, which starts from "initial" on the hub; the desktop
// block does not send "initial", so its loop never starts.
Testing::Answers runningSums(double initial, const std::vector<Values>& events)
{
    // With initial 0.5 and the events {1}, {2}, {-4}, {8} the answers are 1.5, 3.5, -0.5 and 7.5,
    // one for each event.
    Testing::Answers answers;
    double sum = initial;
    for (const Values& v : events)
    {
        sum += v.at(0);
        answers.push_back(Values{sum});
    }
    return answers;
}

// All values lie strictly between 0 and 1, inside the domains of arc cosine and arc sine and above
// the zero at which the logarithm and the real square root reach their limit.
const std::vector<Values> Fractions = {{0.25, 0.5, 0.75, 0.9}, {0.1, 0.33, 0.6, 0.05}};
// Holds halves of both signs, where rounding rules part: -2.5 becomes -3 when halves go away from
// zero but -2 when they go to the even number. The last 0 gives the logical not a false input
// beside the true ones.
const std::vector<Values> Mixed = {{1.5, -2.5, 0.49, 3.7}, {-0.5, 2.5, -3.25, 0}};
// Pairs of two: a = the first two values, b = the last two.
const std::vector<Values> Arithmetic = {
    {3, -7, 2, 2}, {1.5, 4, -0.5, 4}, {-6, 0.5, 4, -3}, {2, 1, 2, 0.5}};
// The pairs cover less (1, 2), equal (0, 0 and -7, -7) and greater (3, 2). The pair 1 and 2 has no
// bit in common, so a logical and is true where a bitwise one is 0, and 0.5 is true although it
// would be cut to 0 as an integer.
const std::vector<Values> Logic = {{0, 1, 0, 2}, {3, -7, 2, -7}, {0.5, 0, -1, 0}, {2, 1, 2, 0.5}};
// Six values that the wirings read in several ways: as 2 x 3 or 3 x 2 matrices, as two vectors of
// three, or as one plain row.
const std::vector<Values> Sixes = {{1, -2, 3, 0.5, 0, 4}, {-1, 0, 0, 7, 2, -3}, {0, 0, 1, 1, 0, 2}};
// Column 0 gates the other columns.
const std::vector<Values> Gated = {{1, 4, -2, 7}, {0, 5, 6, 1}, {2, -1, 3, 0}, {0, 8, 8, 8}};

// Two operands of two values each, hence four values in and two out for every row of this table.
std::vector<Case> binaryCases()
{
    std::vector<Case> all;
    // Arithmetic suits the whole list: no second operand is 0, so division and modulo are defined,
    // and the negative bases -7 and -6 meet the whole exponents 2 and 4, so each power is a real
    // number.
    for (const char* type :
         {"BlockAdd", "BlockSub", "BlockMult", "BlockDiv", "BlockMod", "BlockPow", "BlockATan2"})
        all.push_back({type, "f@4", "f@2", binary(2), Arithmetic});
    // Comparisons and logic answer with truth values, so these rows expect bytes where the
    // arithmetic ones expect floats.
    for (const char* type : {"BlockLess", "BlockLessEqual", "BlockGreater", "BlockGreaterEqual",
                             "BlockEqual", "BlockNotEqual", "BlockAnd", "BlockOr"})
        all.push_back({type, "f@4", "u8@2", binary(2), Logic});
    return all;
}

std::vector<Case> unaryCases()
{
    std::vector<Case> all;
    // These functions are defined for every value in Mixed, negative ones and 0 included. A
    // function with a narrower domain belongs in the list below.
    for (const char* type : {"BlockCos", "BlockSin", "BlockTan", "BlockCosh", "BlockSinh",
                             "BlockTanh", "BlockATan", "BlockAbs", "BlockExp", "BlockSqr",
                             "BlockCeil", "BlockFloor", "BlockRound", "BlockNeg", "BlockNot"})
        all.push_back({type, "f@4", "f@4", unary(), Mixed});
    // The same wiring with other events: the negative values and the 3.7 in Mixed lie outside the
    // domain of one or another of these functions.
    for (const char* type : {"BlockACos", "BlockASin", "BlockLn", "BlockSqrt"})
        all.push_back({type, "f@4", "f@4", unary(), Fractions});
    return all;
}

// The type names are put together from form and fold, such as "Block" + "RowWise" + "Sum", so one
// new fold adds three rows.
std::vector<Case> reductionCases()
{
    std::vector<Case> all;
    for (const char* form : {"RowWise", "ColWise", "Array"})
    {
        // The number of results for the 2 x 3 matrix that reduction() builds: one per row makes 2,
        // one per column makes 3, and the whole array makes 1.
        const std::string size = std::string(form) == "RowWise"   ? "@2"
                                 : std::string(form) == "ColWise" ? "@3"
                                                                  : "@1";
        for (const char* fold : {"Sum", "Product", "Min", "Max", "And", "Or"})
        {
            // And and Or give truth values as bytes, the other folds floats: "BlockColWiseAnd"
            // expects "u8@3" and "BlockColWiseSum" expects "f@3".
            const bool logic = std::string(fold) == "And" || std::string(fold) == "Or";
            all.push_back({std::string("Block") + form + fold, "f@6", (logic ? "u8" : "f") + size,
                           reduction(), Sixes});
        }
    }
    // The constants share this family's table to run in the same program. Each is one value, added
    // to a one-value input.
    for (const char* type : {"BlockConstantE", "BlockConstantPi", "BlockConstantSqrt2",
                             "BlockConstantLn2", "BlockConstantLn10"})
        all.push_back({type, "f@1", "f@1", constant(), {{1}, {-2.5}}});

    return all;
}

std::vector<Case> flowAndShapeCases()
{
    std::vector<Case> all;
    // If and Else differ here in nothing but the name of the condition pin. Column 0 of Gated runs
    // 1, 0, 2, 0, so either block meets both an event it passes and an event it holds back.
    const auto ifLike = [](const char* cond) -> Wiring
    {
        return [=](EmbeddableFlow& f, FilterElement* b)
        {
            EmbeddableFlow::link(cols(f, 0, 1), "out", b, cond);
            EmbeddableFlow::link(cols(f, 1, 3), "out", b, "data");
            f.output(b, "data");
        };
    };
    all.push_back({"BlockIf", "f@4", "f@3", ifLike("cond"), Gated});
    all.push_back({"BlockElse", "f@4", "f@3", ifLike("!cond"), Gated});
    // Both choices arrive at every event, and the condition picks one: {1, 1, 2, 3, 4} offers {1,
    // 2} on "true" and {3, 4} on "false". The pairs differ in every event, so a wrong choice
    // shows. The -2 covers a negative condition.
    all.push_back({"BlockSwitch",
                   "f@5",
                   "f@2",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(cols(f, 0, 1), "out", b, "cond");
                       EmbeddableFlow::link(cols(f, 1, 2), "out", b, "true");
                       EmbeddableFlow::link(cols(f, 3, 2), "out", b, "false");
                       f.output(b, "data");
                   },
                   {{1, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, {-2, 5, 6, 7, 8}}});
    // The value text is rows, columns, then the elements: "1 2 0.5 -1" is the row {0.5, -1}. Added
    // to the event {1, 2} it gives {1.5, 1}.
    all.push_back({"BlockValue",
                   "f@2",
                   "f@2",
                   withProperties({{"value", "1 2 0.5 -1"}},
                                  [](EmbeddableFlow& f, FilterElement* b)
                                  {
                                      FilterElement* sum = f.add("Sum", "BlockAdd");
                                      EmbeddableFlow::link(f.in, "data", sum, "a");
                                      EmbeddableFlow::link(b, "data", sum, "b");
                                      f.output(sum, "out");
                                  }),
                   {{1, 2}, {-3, 0.25}}});
    // Both blocks take their trigger on "cond" and hold the row {3, -4}. The event {0} is the one
    // that tells them apart: a value is present, but it is false.
    for (const char* type : {"BlockValueIfTrue", "BlockValueIfExist"})
        all.push_back({type,
                       "f@1",
                       "f@2",
                       withProperties({{"value", "1 2 3 -4"}}, unary("cond", "value")),
                       {{1}, {0}, {2.5}}});
    // The second event is present yet all zero, which separates the presence of data from its
    // truth. Two values go in, but one byte comes out.
    all.push_back({"BlockExist", "f@2", "u8@1", unary("data", "value"), {{1, 2}, {0, 0}}});
    // The gate is shut at the second and fourth events of Gated, which leaves the block without
    // data. Its own value is the 1 x 3 row {9, 8, 7}, the same size as the gated columns, as one
    // output format has to fit both.
    all.push_back({"BlockForceValueIfEmpty", "f@4", "f@3",
                   withProperties({{"value", "1 3 9 8 7"}},
                                  [](EmbeddableFlow& f, FilterElement* b)
                                  {
                                      EmbeddableFlow::link(gated(f, 3), "data", b, "data");
                                      f.output(b, "data");
                                  }),
                   Gated});
    // The answers come from runningSums instead of the desktop. Its first argument must equal the
    // element in "initial": "1 1 0.5" is a 1 x 1 matrix holding 0.5.
    all.push_back({"BlockFeedback",
                   "f@1",
                   "f@1",
                   withProperties({{"initial", "1 1 0.5"}},
                                  [](EmbeddableFlow& f, FilterElement* b)
                                  {
                                      FilterElement* sum = f.add("Sum", "BlockAdd");
                                      EmbeddableFlow::link(b, "data", sum, "a");
                                      EmbeddableFlow::link(f.in, "data", sum, "b");
                                      // Closes the loop: the sum is stored for the next event,
                                      // while the output below carries it at this one. The first
                                      // answer is thus 0.5 + 1 = 1.5, not 0.5.
                                      EmbeddableFlow::link(sum, "out", b, "data");
                                      f.output(sum, "out");
                                  }),
                   {{1}, {2}, {-4}, {8}},
                   [](const std::vector<Values>& events) { return runningSums(0.5, events); }});
    // For a block that has to cope with missing data. The first event of Gated opens the gate, so
    // the block has received a value before the first gap.
    const Wiring memory = [](EmbeddableFlow& f, FilterElement* b)
    {
        EmbeddableFlow::link(gated(f, 3), "data", b, "data");
        f.output(b, "data");
    };
    // Fed at every event: the hub's Delay gives its value at the next run
    // whether or not a new value comes, the desktop's only with a new value.
    all.push_back({"BlockDelay", "f@6", "f@6", unary("data", "data"), Sixes});
    all.push_back({"BlockReemit", "f@4", "f@3", memory, Gated});
    // The two sources complement each other, so exactly one of them sends at each event: for {0,
    // 5, 6, 1} the gate is silent and the Else block sends {5, 6, 1}.
    all.push_back({"BlockJoin", "f@4", "f@3",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       // The part after # numbers the inputs of a pin that takes several; each
                       // source needs a number of its own.
                       EmbeddableFlow::link(gated(f, 3), "data", b, "data#0");
                       FilterElement* other = f.add("Other", "BlockElse");
                       EmbeddableFlow::link(cols(f, 0, 1), "out", other, "!cond");
                       EmbeddableFlow::link(cols(f, 1, 3), "out", other, "data");
                       EmbeddableFlow::link(other, "data", b, "data#1");
                       f.output(b, "data");
                   },
                   Gated});

    all.push_back({"BlockIdentity", "f@3", "f@3", unary("data", "data"), {{1, -2, 3}}});
    // The sizes must multiply to the number of input values, 3 x 2 = 6. The output format sees the
    // matrix as its six elements.
    all.push_back({"BlockReshape", "f@6", "f@6",
                   withProperties({{"rows", "3"}, {"cols", "2"}}, unary("data", "data")), Sixes});
    // The answers depend on the shape alone: 6, 2 and 3 for the 2 x 3 matrix. As all three differ,
    // no block can pass with another's answer.
    for (const char* type : {"BlockSize", "BlockRows", "BlockCols"})
        all.push_back({type, "f@6", "s32@1",
                       [](EmbeddableFlow& f, FilterElement* b)
                       {
                           EmbeddableFlow::link(reshaped(f, 2, 3), "data", b, "data");
                           f.output(b, "data");
                       },
                       Sixes});
    // Two rows of three make 1 x 6 side by side or 2 x 3 one above the other. Both have six
    // elements, so the two types share a format.
    for (const char* type : {"BlockHConcat", "BlockVConcat"})
        all.push_back({type, "f@6", "f@6",
                       [](EmbeddableFlow& f, FilterElement* b)
                       {
                           EmbeddableFlow::link(cols(f, 0, 3), "out", b, "data1");
                           EmbeddableFlow::link(cols(f, 3, 3), "out", b, "data2");
                           f.output(b, "data");
                       },
                       Sixes});
    // Columns 2 to 4: {1, -2, 3, 0.5, 0, 4} gives {3, 0.5, 0}. The slices that cols() adds to
    // other cases rely on this same block.
    all.push_back({"BlockColSlice", "f@6", "f@3",
                   withProperties({{"index", "2"}, {"count", "3"}}, unary()), Sixes});
    // Rows 1 and 2 of a 3 x 2 matrix, hence 2 x 2 = 4 values. Starting at 1 leaves out the first
    // row, so an ignored index would show.
    all.push_back({"BlockRowSlice", "f@6", "f@4",
                   withProperties({{"index", "1"}, {"count", "2"}},
                                  [](EmbeddableFlow& f, FilterElement* b)
                                  {
                                      EmbeddableFlow::link(reshaped(f, 3, 2), "data", b, "in");
                                      f.output(b, "out");
                                  }),
                   Sixes});

    return all;
}

std::vector<Case> algebraCases()
{
    std::vector<Case> all;
    // Four components with the real part first, then an exponent that the power case alone reads.
    // The rows mix unit quaternions (the first and the identity in the third) with others whose
    // norm is not 1, so a block that takes the norm for granted on one side would differ.
    const std::vector<Values> quaternions = {{0.5, 0.5, 0.5, 0.5, 2},
                                             {0.9, 0.1, -0.3, 0.2, -0.5},
                                             {1, 0, 0, 0, 3},
                                             {-0.2, 1.5, 0.25, -1, 0.5}};
    for (const char* type : {"BlockQuaternionConjugate", "BlockQuaternionExp",
                             "BlockQuaternionInverse", "BlockQuaternionLog"})
        all.push_back({type, "f@5", "f@4",
                       [](EmbeddableFlow& f, FilterElement* b)
                       {
                           EmbeddableFlow::link(cols(f, 0, 4), "out", b, "quatIn");
                           f.output(b, "quatOut");
                       },
                       quaternions});
    // The order of the operands shows in the first event: a * b has 0.75 as its second component,
    // b * a has 0.25. In the second event a is the identity, so the product is b itself.
    all.push_back({"BlockQuaternionMult",
                   "f@8",
                   "f@4",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(cols(f, 0, 4), "out", b, "quatA");
                       EmbeddableFlow::link(cols(f, 4, 4), "out", b, "quatB");
                       f.output(b, "quatOut");
                   },
                   {{0.5, 0.5, 0.5, 0.5, 0.9, 0.1, -0.3, 0.2}, {1, 0, 0, 0, -0.2, 1.5, 0.25, -1}}});
    // The fifth column is the exponent, which runs through 2, -0.5, 3 and 0.5: whole and
    // fractional, positive and negative.
    all.push_back({"BlockQuaternionPower", "f@5", "f@4",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(cols(f, 0, 4), "out", b, "quatIn");
                       EmbeddableFlow::link(cols(f, 4, 1), "out", b, "parameter");
                       f.output(b, "quatOut");
                   },
                   quaternions});

    // The identity, a quarter turn, a general rotation and a half turn. At angles 0 and 180
    // degrees the sine is 0, so the usual formula for the axis, which divides by it, does not
    // apply and the special branches are reached.
    const std::vector<Values> rotations = {{1, 0, 0, 0, 1, 0, 0, 0, 1},
                                           {0, -1, 0, 1, 0, 0, 0, 0, 1},
                                           {0.36, 0.48, -0.8, -0.8, 0.6, 0, 0.48, 0.64, 0.6},
                                           {-1, 0, 0, 0, -1, 0, 0, 0, 1}};
    // Three conversions that read the same pin; the table pairs each type with its output pin,
    // from which the output size follows.
    for (const auto& conversion : {std::make_pair("BlockRotMatrixToAngleAxis", "angleAxis"),
                                   std::make_pair("BlockRotMatrixToEulerAngles", "angles"),
                                   std::make_pair("BlockRotMatrixToQuaternion", "quat")})
    {
        // A string rather than the bare pointer, so that == below compares the text. The wiring
        // captures its own copy, which keeps c_str() valid when it runs.
        const std::string out = conversion.second;
        all.push_back({conversion.first, "f@9", out == "angles" ? "f@3" : "f@4",
                       [=](EmbeddableFlow& f, FilterElement* b)
                       {
                           EmbeddableFlow::link(reshaped(f, 3, 3), "data", b, "rotMatrix");
                           f.output(b, out.c_str());
                       },
                       rotations});
    }
    // The events carry five columns because they are shared with the power case; the slice in the
    // wiring drops the exponent.
    for (const auto& conversion : {std::make_pair("BlockQuaternionToAngleAxis", "angleAxis"),
                                   std::make_pair("BlockQuaternionToRotMatrix", "rotMatrix")})
    {
        const std::string out = conversion.second;
        all.push_back({conversion.first, "f@5", out == "angleAxis" ? "f@4" : "f@9",
                       [=](EmbeddableFlow& f, FilterElement* b)
                       {
                           EmbeddableFlow::link(cols(f, 0, 4), "out", b, "quat");
                           f.output(b, out.c_str());
                       },
                       quaternions});
    }
    // The middle angle 1.5707 lies just short of a right angle, close to where the first and third
    // rotations turn about the same axis.
    all.push_back({"BlockEulerAnglesToRotMatrix",
                   "f@3",
                   "f@9",
                   unary("angles", "rotMatrix"),
                   {{0.1, 0.2, 0.3}, {-1.5, 0.7, 2.5}, {0, 1.5707, 0}}});
    // Column 0 is the angle, columns 1 to 3 the axis. The last event has a negative angle and the
    // axis {1, 1, 1}, whose length is not 1.
    all.push_back({"BlockAngleAxisToQuaternion",
                   "f@4",
                   "f@4",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(cols(f, 0, 1), "out", b, "angle");
                       EmbeddableFlow::link(cols(f, 1, 3), "out", b, "axis");
                       f.output(b, "quat");
                   },
                   {{0.5, 0, 0, 1}, {2, 0.6, 0.8, 0}, {-1, 1, 1, 1}}});

    // Five frames of two values. They are more than a window of three holds, and they leave one
    // frame over after two windows of two, so both blocks are seen past their first full window.
    const std::vector<Values> frames = {{1, 2}, {-3, 4}, {5, 0.5}, {7, -8}, {9, 10}};
    // The output holds windowSize frames of two values: 3 x 2 = 6 here and 2 x 2 = 4 in the next
    // case. Change the size and the format together.
    all.push_back({"BlockSlidingWindow", "f@2", "f@6",
                   withProperties({{"windowSize", "3"}}, unary("input", "window")), frames});
    all.push_back({"BlockWindow", "f@2", "f@4",
                   withProperties({{"windowSize", "2"}}, unary("input", "window")), frames});

    // None is singular, as the inverse needs: the determinants are -31, 1 and -259.375. A new row
    // must keep to this.
    const std::vector<Values> matrices = {{2, -1, 0, 1, 3, 2, 0.5, 4, -2},
                                          {1, 0, 0, 0, 1, 0, 0, 0, 1},
                                          {-3, 1.5, 2, 0.25, 7, -1, 4, 2, 9}};
    // Takes the nine values as a 3 x 3 matrix and varies the output pin. The pointer is captured
    // as it is, so out must be a literal.
    const auto square = [](const char* out) -> Wiring
    {
        return [=](EmbeddableFlow& f, FilterElement* b)
        {
            EmbeddableFlow::link(reshaped(f, 3, 3), "data", b, "matrix");
            f.output(b, out);
        };
    };
    all.push_back({"BlockMatrixDeterminant", "f@9", "f@1", square("determinant"), matrices});
    all.push_back({"BlockMatrixTrace", "f@9", "f@1", square("trace"), matrices});
    all.push_back({"BlockMatrixTranspose", "f@9", "f@9", square("transpose"), matrices});
    all.push_back({"BlockMatrixInverse", "f@9", "f@9", square("inverse"), matrices});
    // A 2 x 3 matrix times a 3 x 2 one gives 2 x 2, hence four values out. The inner sizes have to
    // agree; here both are 3.
    all.push_back(
        {"BlockMatrixMult",
         "f@12",
         "f@4",
         [](EmbeddableFlow& f, FilterElement* b)
         {
             // The slice is passed as the source, so each matrix is shaped from its own six
             // columns and not from the whole input.
             EmbeddableFlow::link(reshaped(f, 2, 3, cols(f, 0, 6)), "data", b, "matrixA");
             EmbeddableFlow::link(reshaped(f, 3, 2, cols(f, 6, 6)), "data", b, "matrixB");
             f.output(b, "matrixAB");
         },
         {{1, 2, 3, 4, 5, 6, -1, 0.5, 2, 1, 0, -3}, {0, 0, 1, 2, -1, 0.25, 3, 3, 1, 2, 4, 8}}});
    // For the first event {1, -2, 3} and {0.5, 0, 4} give 0.5 + 0 + 12 = 12.5.
    all.push_back({"BlockMatrixDotProduct", "f@6", "f@1",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(cols(f, 0, 3), "out", b, "vectorA");
                       EmbeddableFlow::link(cols(f, 3, 3), "out", b, "vectorB");
                       f.output(b, "dot");
                   },
                   Sixes});
    return all;
}

std::vector<Case> signalCases()
{
    std::vector<Case> all;
    // Both edges, toggling: the state carries the side and the output.
    all.push_back({"BlockEdge",
                   "f@1",
                   "u8@1",
                   withProperties({{"mode", "2"}, {"impulse", "0"}, {"threshold", "0.5"}},
                                  unary("input", "edge")),
                   {{0}, {2}, {0.5}, {0.49}, {1}, {1}, {-3}, {0.5}}});
    // 12 = 4 x 3: a radix-4 and a general odd-radix stage; the transform and
    // its spectrum side by side.
    all.push_back({"BlockFastFourierTransform",
                   "f@12",
                   "f@18",
                   [](EmbeddableFlow& f, FilterElement* b)
                   {
                       EmbeddableFlow::link(f.in, "data", b, "data");
                       // A flow here has one output, so the two results are joined into one row to
                       // be checked together.
                       FilterElement* both = f.add("Both", "BlockHConcat");
                       EmbeddableFlow::link(b, "fft", both, "data1");
                       EmbeddableFlow::link(b, "psd", both, "data2");
                       f.output(both, "data");
                   },
                   {{0.5, -1.25, 3, 2.5, -0.75, 1, 4, -2, 0.25, 1.5, -3, 2},
                    {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.125}}});
    return all;
}

// The families in one list for the coverage test. A new family has to be entered here and also
// needs a test of its own below, as the back-to-back tests call the family functions directly.
std::vector<Case> cases()
{
    std::vector<Case> all;
    for (auto family :
         {binaryCases, unaryCases, reductionCases, flowAndShapeCases, algebraCases, signalCases})
    {
        const std::vector<Case> some = family();
        all.insert(all.end(), some.begin(), some.end());
    }
    return all;
}

// Holds the tables and the shipped plug-ins together in both directions: a shipped type without a
// case fails, and so does a case whose type is not shipped.
TEST(ShippedBlocksTest, EveryEmbeddableTypeHasACase)
{
    std::set<std::string> covered;
    for (const Case& c : cases())
        EXPECT_TRUE(covered.insert(c.type).second) << c.type << " twice";
    // Built for its plug-ins alone; no block is added and no code generated, so the two formats
    // play no part.
    EmbeddableFlow f("f@1", "f@1", Blocks::Shipped);
    std::set<std::string> shipped;
    for (FilterPluginElement* plugin : f.blockPlugins())
    {
        // The factories give their names without the "Block" prefix under which the tables list
        // the types, so it is added before the comparison.
        for (const FilterFactoryElement* factory : plugin->getFactories())
            shipped.insert("Block" + factory->getElementName().toStdString());
    }
    EXPECT_EQ(shipped, covered);
}

// Also run on the emulated Cortex-M4, chosen by risk: libm functions, state,
// matrices, quaternions.
const std::set<std::string> OnCortexM4 = {"BlockMod",
                                          "BlockRound",
                                          "BlockACos",
                                          "BlockArrayMin",
                                          "BlockFeedback",
                                          "BlockDelay",
                                          "BlockSwitch",
                                          "BlockMatrixInverse",
                                          "BlockMatrixMult",
                                          "BlockQuaternionPower",
                                          "BlockRowSlice",
                                          "BlockSlidingWindow",
                                          "BlockRotMatrixToEulerAngles",
                                          "BlockEdge"};

// Each type alone between the flow's input and output; a table per family,
// each run in one program per compiler.
void expectCasesBackToBack(const std::vector<Case>& cases)
{
    // Turns the rows of a family into what the back-to-back runner takes. OnCortexM4 is looked up
    // by exact type name, so an entry there that matches no row has no effect.
    std::vector<Testing::BackToBackCase> table;
    for (const Case& c : cases)
    {
        // The builder below captures the wiring and the type by value, and so does not depend on
        // the row it was made from.
        const Wiring wiring = c.wiring;
        const QString type = QString::fromStdString(c.type);
        table.push_back({c.type, c.sensorFormat, c.outputFormat,
                         [=](EmbeddableFlow& f) { wiring(f, f.add("Tested", type)); }, c.events,
                         OnCortexM4.count(c.type) > 0, c.reference});
    }
    Testing::expectBackToBack(table);
}

// A type added to a family function is picked up by that family's test without a change here.
TEST(ShippedBlocksTest, BinaryElementWiseBlocksAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(binaryCases());
}

TEST(ShippedBlocksTest, UnaryElementWiseBlocksAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(unaryCases());
}

TEST(ShippedBlocksTest, ReductionsAndConstantsAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(reductionCases());
}

TEST(ShippedBlocksTest, FlowAndShapeBlocksAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(flowAndShapeCases());
}

TEST(ShippedBlocksTest, AlgebraRotationAndWindowBlocksAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(algebraCases());
}

TEST(ShippedBlocksTest, SignalProcessingBlocksAnswerAsOnTheDesktop)
{
    expectCasesBackToBack(signalCases());
}

// The hub transforms even counts only, as the desktop block does; an odd one
// is refused when the code is generated, not when it runs.
TEST(ShippedBlocksTest, AnOddBlockOfSamplesIsRefusedByGenerateCode)
{
    // Three samples lie within the allowed range of 2 to 65534 but 3 % 2 is 1, so the parity
    // condition alone causes the refusal.
    EmbeddableFlow f("f@3", "f@3", Blocks::Shipped);
    FilterElement* fft = f.add("Tested", "BlockFastFourierTransform");
    EmbeddableFlow::link(f.in, "data", fft, "data");
    f.output(fft, "fft");
    // generate() returns the message as text. It is compared whole, so it also fixes the name of
    // the block at fault, "Tested" inside "Fusion", and the wording of the condition.
    EXPECT_EQ(f.generate(), "Data error: Incompatible data size on block 'Fusion.Tested' (expected "
                            "condition: {input:data:size}%2==0&&{input:data:size}>=2&&{input:"
                            "data:size}<=65534)");
}

} // namespace
} // namespace Bench

/*
 * Puts a table of cases through the desktop flow and the generated C and compares the answers. The
 * first loop builds and generates each flow and stores its expected answers and its run at the
 * case's own index. That index also selects the case's section of the host program's output. The
 * Cortex-M part comes last and ends quietly when its tools are absent and not required.
 */
#include "Bench/Testing/BackToBack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

namespace Bench
{
namespace Testing
{

namespace
{

// No answer prints as "-": the answers {1, 2} and nothing read "event 0: 1 2" and "event 1: -".
std::string describe(const Answers& answers)
{
    std::ostringstream text;
    for (std::size_t e = 0; e < answers.size(); ++e)
    {
        text << "event " << e << ":";
        if (!answers[e])
            text << " -";
        for (double v : answers[e].value_or(Values()))
            text << " " << v;
        text << "\n";
    }
    return text.str();
}

void expectAgreement(const BackToBackCase& c, const Answers& desktop, const std::string& output)
{
    // Two silent sides agree, but show nothing of the block.
    EXPECT_TRUE(std::any_of(desktop.begin(), desktop.end(),
                            [](const std::optional<Values>& answer) { return answer.has_value(); }))
        << c.name << ": the desktop flow answered no event";
    EXPECT_TRUE(agree(c.outputFormat, desktop, decodeNotifications(c.outputFormat, output)))
        << c.name << "\ndesktop:\n"
        << describe(desktop) << "generated code:\n"
        << output;
}

} // namespace

void expectBackToBack(const std::vector<BackToBackCase>& cases)
{
    std::vector<FlowRun> runs;
    std::vector<Answers> desktop;
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        const BackToBackCase& c = cases[k];
        // One flow name per case: the C functions of all share one program.
        EmbeddableFlow f(c.sensorFormat, c.outputFormat, Blocks::Shipped,
                         "Flow" + QString::number(k));
        c.build(f);
        const std::string failure = f.generate();
        // The fatal assertion returns from this function, so one flow that cannot be generated
        // ends the whole table before anything is compiled.
        ASSERT_EQ(failure, "") << c.name;
        std::vector<Event> events;
        for (const Values& v : c.events)
            events.push_back({0, v});
        desktop.push_back(c.reference ? c.reference(c.events) : f.runDesktop(events));
        runs.push_back(f.run(events));
    }
    const ProcessResult host = runAllOnHost(runs);
    ASSERT_EQ(host.status, 0) << host.output;
    for (std::size_t k = 0; k < cases.size(); ++k)
        expectAgreement(cases[k], desktop[k], outputOf(host.output, k));

    if (!hasCortexMTools())
    {
        if (cortexMToolsRequired())
            FAIL() << "arm-none-eabi-gcc or qemu-system-arm missing";
        return;
    }
    const CortexMBoard& board = cortexMBoards().front();
    // Every flow has to compile for the core, marked to run or not.
    const ProcessResult compiled = runAllOnCortexM(board, runs, false);
    EXPECT_EQ(compiled.status, 0) << compiled.output;
    std::vector<FlowRun> subset;
    // Sections are numbered within the subset: with cases 1 and 4 marked, section 1 belongs to
    // case 4, which chosen[1] gives back.
    std::vector<std::size_t> chosen;
    for (std::size_t k = 0; k < cases.size(); ++k)
    {
        if (cases[k].onCortexM4)
        {
            subset.push_back(runs[k]);
            chosen.push_back(k);
        }
    }
    if (subset.empty())
        return;
    const ProcessResult emulated = runAllOnCortexM(board, subset, true);
    ASSERT_EQ(emulated.status, 0) << emulated.output;
    for (std::size_t s = 0; s < chosen.size(); ++s)
        expectAgreement(cases[chosen[s]], desktop[chosen[s]], outputOf(emulated.output, s));
}

} // namespace Testing
} // namespace Bench

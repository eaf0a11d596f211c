// The InputPin, StringInputPin and Timer panels with the real Lua engine:
// what reaches the script as data (shapes, exact numbers, texts byte for
// byte, nothing run as code), how many values a tick takes, and that a
// failing script disables every script panel.
#include "ScriptPanelsFixture.h"

#include "Bench/Testing/BasicPanelsSupport.h"

#include "Bench/FilterManagerElement.h"
#include "Bench/TimerPanelBase.h"

#include "Weft/Core/FilterManager.h"

#include "Weft/Core/PropertyBag.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <limits>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

class ScriptInputPanelsTest : public Testing::ScriptPanelsFixture
{
protected:
    // The counter keeps the names apart: the first panel of a test, if an InputPin, is called
    // inputpin1.
    PanelElement* add(const QString& type)
    {
        PanelElement* panel = addPanel(type, type.toLower() + QString::number(++_made));
        // No event loop runs: only the test's ticks run the panel.
        bag(panel).get("RefreshRate").deSerialize("100000");
        // Enabled comes after the refresh rate, so the timer starts with the long interval already
        // in place.
        bag(panel).get("Enabled").deSerialize("1");
        return panel;
    }

    static const Weft::Core::PropertyBag& bag(const PanelElement* panel)
    {
        return panel->getInternalPanel()->properties();
    }

    static void setScript(const PanelElement* panel, const std::string& script)
    {
        bag(panel).get("Script").deSerialize(script);
    }

    // Drops what was printed before, so the result holds the lines of this tick alone.
    Names tick(PanelElement* panel)
    {
        takePrinted();
        PanelTestProject::tick(panel);
        return takePrinted();
    }

    Testing::TextSource text;

private:
    int _made = 0;
};

TEST_F(ScriptInputPanelsTest, InputPinDefaultScriptPrintsShapeAndFirstElement)
{
    PanelElement* panel = add("InputPin");
    EXPECT_EQ(bag(panel).get("Visible").serialize(), "0");
    auto& input = linkedInput<CvxMatrixXd>(panel, "in");
    CvxMatrixXd row(1, 3);
    row << 7, 8, 9;
    push(input, row);
    // The output names the shape and the first element; 8 and 9 are not printed.
    EXPECT_EQ(tick(panel), Names{"1x3:7"}) << lastError();
    // No data: the default script runs and prints nothing.
    EXPECT_EQ(tick(panel), Names{});
    EXPECT_TRUE(listener.errors.empty()) << lastError();
}

TEST_F(ScriptInputPanelsTest, InputPinRunsWithoutDataUnlessOnlyOnAvailableData)
{
    PanelElement* panel = add("InputPin");
    // Prints the word nil when there is no data and otherwise the first element; rows and columns
    // count from 0.
    setScript(panel, "print(data == nil and 'nil' or data[0][0])");
    EXPECT_EQ(tick(panel), Names{"nil"});
    bag(panel).get("OnAvailableData").deSerialize("1");
    // With OnAvailableData set, a tick without data skips the script, so not even nil is printed.
    EXPECT_EQ(tick(panel), Names{});
    // Run runs one pass too.
    auto& input = linkedInput<CvxMatrixXd>(panel, "in");
    push(input, CvxMatrixXd::Constant(1, 1, 3.0));
    // Run does not go through tick(), so earlier output has to be cleared here.
    takePrinted();
    bag(panel).get("Run").set();
    EXPECT_EQ(takePrinted(), Names{"3"}) << lastError();
}

// Each run makes the flow send one more matrix, so data keeps coming while
// the pass runs.
TEST_F(ScriptInputPanelsTest, InputPinTakesAtMostTheBufferSizePerTick)
{
    PanelElement* panel = add("InputPin");
    setScript(panel, "print(data[0][0])");
    auto& input = linkedInput<CvxMatrixXd>(panel, "in");
    // This size of 3 is the limit that the expectations below count in.
    input.setBufferProperties(3, false);
    bag(panel).get("OnAvailableData").deSerialize("1");
    int next = 1;
    auto sendNext = [&] { push(input, CvxMatrixXd::Constant(1, 1, double(next++))); };
    // Called for each printed line, so the next matrix arrives while the pass is still running.
    // Printing 1 sends 2, and so on until printing 6 sends 7; then next is 8 and the chain ends.
    // Without a limit the first tick would print all seven.
    printed->onLine = [&](const std::string&)
    {
        if (next <= 7)
            sendNext();
    };
    sendNext();
    EXPECT_EQ(tick(panel), (Names{"1", "2", "3"})) << lastError();
    // The fourth was taken and kept pending: the next tick starts with it.
    EXPECT_EQ(tick(panel), (Names{"4", "5", "6"})) << lastError();
    // Only the seventh is left, so this pass ends for lack of data and not at the limit.
    EXPECT_EQ(tick(panel), (Names{"7"})) << lastError();
    EXPECT_EQ(tick(panel), Names{});
}

TEST_F(ScriptInputPanelsTest, InputPinMatricesKeepTheirShapes)
{
    PanelElement* panel = add("InputPin");
    // Prints rows, columns and size, then each row in brackets, and last the row after the end,
    // which has to be nil. The row loop does not run for a 0x3 matrix, which gives no brackets,
    // while a 3x0 matrix gives three empty pairs.
    setScript(
        panel,
        "local parts = {data.rows, data.cols, data.size}\n"
        "for r = 0, data.rows - 1 do\n"
        "    local row = {}\n"
        "    for c = 0, data.cols - 1 do row[#row + 1] = string.format('%.17g', data[r][c]) end\n"
        "    parts[#parts + 1] = '[' .. table.concat(row, ',') .. ']'\n"
        "end\n"
        "parts[#parts + 1] = tostring(data[data.rows])\n"
        "print(table.concat(parts, ' '))");
    auto& input = linkedInput<CvxMatrixXd>(panel, "in");
    CvxMatrixXd square(2, 2);
    // The four different numbers reveal a swap of rows and columns: a transposed matrix would
    // print [1,3.5] [2,4].
    square << 1, 2, 3.5, 4;
    struct Case
    {
        CvxMatrixXd matrix;
        const char* printed;
    };
    // The two empty matrices both have size 0, so only rows and columns tell them apart.
    const Case cases[] = {
        {square, "2 2 4 [1,2] [3.5,4] nil"},
        {CvxMatrixXd(0, 3), "0 3 0 nil"},
        {CvxMatrixXd(3, 0), "3 0 0 [] [] [] nil"},
    };
    for (const Case& c : cases)
    {
        push(input, c.matrix);
        EXPECT_EQ(tick(panel), Names{c.printed}) << lastError();
    }
}

TEST_F(ScriptInputPanelsTest, NumbersReachInputPinDataExactly)
{
    PanelElement* panel = add("InputPin");
    // Seventeen significant digits are enough to tell any two doubles apart.
    setScript(panel, "print(string.format('%.17g', data[0][0]))");
    auto& input = linkedInput<CvxMatrixXd>(panel, "in");
    // NaN and the infinities have no literal in Lua, so they would not survive being written into
    // the script as numbers.
    for (double number :
         {1234567.89, 1e-300, std::numeric_limits<double>::quiet_NaN(),
          std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()})
    {
        push(input, CvxMatrixXd::Constant(1, 1, number));
        // Compares texts because NaN is not equal to itself as a number.
        EXPECT_EQ(tick(panel), Names{Testing::exactText(number)}) << lastError();
    }
}

TEST_F(ScriptInputPanelsTest, StringInputPinTakesOneTextPerTickAndNeverWaits)
{
    PanelElement* panel = add("StringInputPin");
    EXPECT_EQ(bag(panel).get("Visible").serialize(), "0");
    // The brackets make an empty text visible as [] and keep it apart from nil.
    setScript(panel, "print(data == nil and 'nil' or '[' .. data .. ']')");
    auto& input = dynamic_cast<Weft::Core::InputPin<std::string>&>(
        panel->getInternalPanel()->getInputPin("in"));
    text.out.addTarget(input);
    input.setBufferProperties(3, false);
    // The pin is a blocking one, which gives the last tick its point: it has to return with nil
    // although nothing is buffered.
    EXPECT_TRUE(input.getIsBlocking());
    // Both texts are waiting before the first tick, so printing only [a] shows that a tick takes
    // one and leaves the other.
    text.send("a");
    text.send("b");
    EXPECT_EQ(tick(panel), Names{"[a]"}) << lastError();
    EXPECT_EQ(tick(panel), Names{"[b]"}) << lastError();
    // Nothing buffered: the tick returns at once and the script runs.
    EXPECT_EQ(tick(panel), Names{"nil"}) << lastError();
}

// The source's flow runs on its own thread; the panel's input must still
// never wait for it.
TEST_F(ScriptInputPanelsTest, StringInputPinTickWithNothingBufferedDoesNotWaitForAStartedFlow)
{
    PanelElement* panel = add("StringInputPin");
    setScript(panel, "print(data == nil and 'nil' or '[' .. data .. ']')");
    auto& input = dynamic_cast<Weft::Core::InputPin<std::string>&>(
        panel->getInternalPanel()->getInputPin("in"));
    Weft::Core::FilterManager* main =
        project.project()->getFilterManager("Main")->getInternalManager();
    ASSERT_TRUE(main);
    // The source joins the layout of Main so that it belongs to the flow that is started below.
    main->addToLayout(&text);
    text.out.addTarget(input);
    project.start();
    EXPECT_TRUE(input.getIsBlocking());
    // The flow is running but has sent nothing; a tick that waited for it would hang here.
    EXPECT_EQ(tick(panel), Names{"nil"}) << lastError();
    text.send("late");
    EXPECT_EQ(tick(panel), Names{"[late]"}) << lastError();
    project.stop();
    // The layout was given the address of a fixture member, so the source is unlinked and removed,
    // after the stop, before that member is destroyed.
    text.out.removeTarget(input);
    main->removeFromLayout(&text);
}

TEST_F(ScriptInputPanelsTest, StringInputPinTextsArriveByteForByteAndRunNothing)
{
    QTemporaryDir folder;
    const std::string out = folder.filePath("data.bin").toStdString();
    const std::string touched = folder.filePath("touched").toStdString();
    PanelElement* panel = add("StringInputPin");
    // Written to a file in binary mode, so that line feeds and zero bytes can be compared exactly
    // as they arrived.
    setScript(panel, "local f = assert(io.open('" + out + "', 'wb'))\nf:write(data)\nf:close()");
    auto& input = dynamic_cast<Weft::Core::InputPin<std::string>&>(
        panel->getInternalPanel()->getInputPin("in"));
    text.out.addTarget(input);
    // Quotes, backslashes and closing long brackets would end or change a Lua literal they were
    // pasted into, and one text would then create the file touched. The text with the zero byte is
    // given its length of 8, as it would otherwise end after nul. The one that looks like a number
    // has to stay a text.
    const std::string texts[] = {
        "plain",
        "quote \" inside",
        "back\\slash",
        "trailing backslash\\",
        "\\\"",
        "line\nfeed",
        "]] long bracket [[",
        std::string("nul\0byte", 8),
        "\\\"); os.execute(\"touch " + touched,
        "1234567.89",
        "",
    };
    for (const std::string& t : texts)
    {
        text.send(t);
        tick(panel);
        QFile file(QString::fromStdString(out));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << lastError();
        // Opening with wb empties the file first, so the last, empty text also proves that its run
        // took place: the digits of the text before it are gone.
        EXPECT_EQ(file.readAll().toStdString(), t);
    }
    EXPECT_FALSE(QFile::exists(QString::fromStdString(touched)));
    EXPECT_TRUE(listener.errors.empty()) << lastError();
}

TEST_F(ScriptInputPanelsTest, TimerRunsItsScriptOnEveryTickAndEmptyIsNoError)
{
    PanelElement* panel = add("Timer");
    EXPECT_EQ(bag(panel).get("Visible").serialize(), "0");
    EXPECT_EQ(tick(panel), Names{});
    // An empty script counts as success, as a failed run would have cleared Enabled.
    EXPECT_EQ(bag(panel).get("Enabled").serialize(), "1");
    // The first run finds no counter and starts from 0. Reaching 2 on the second tick shows one
    // run per tick and a global table that outlasts a run.
    setScript(panel, "_G.timerRuns = (_G.timerRuns or 0) + 1\nprint(_G.timerRuns)");
    EXPECT_EQ(tick(panel), Names{"1"}) << lastError();
    EXPECT_EQ(tick(panel), Names{"2"}) << lastError();
}

TEST_F(ScriptInputPanelsTest, FailingScriptDisablesEveryScriptPanel)
{
    for (const char* type : {"InputPin", "StringInputPin", "Timer", "Script"})
    {
        SCOPED_TRACE(type);
        PanelElement* panel = add(type);
        // A Script panel ticks only with the input type Timer, which is choice 7. The type change
        // clears Enabled, so it has to be set again afterwards.
        if (QString(type) == "Script")
        {
            bag(panel).get("Type").deSerialize("7");
            bag(panel).get("Enabled").deSerialize("1");
        }
        setScript(panel, "error('broken')");
        // Drops the errors of the panel before, so that the count of one below belongs to this
        // type.
        listener.errors.clear();
        PanelTestProject::tick(panel);
        EXPECT_EQ(bag(panel).get("Enabled").serialize(), "0");
        EXPECT_EQ(listener.errors.size(), 1u);
        // EXPECT goes on after a failure; this stops the test before back() is called on an empty
        // list.
        ASSERT_FALSE(listener.errors.empty());
        EXPECT_NE(listener.errors.back().find("broken"), std::string::npos) << lastError();
    }
}

} // namespace
} // namespace Bench

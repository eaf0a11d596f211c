// The help page's sections: the exact rich-text fragments written for help
// entries read from a help document of the pin test plug-in that each case
// writes, and the exported functions of the project.
#include "Weft/Core/FilterManager.h"

#include "Bench/HelpPageWriter.h"

#include "Bench/ElementNames.h"
#include "Bench/ElementRole.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/Project.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestElement.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Bench
{
namespace
{

// This and the helpers below spell out the writer's markup a second time, so a change to the
// fragments in the writer has to be made here too.
QString help(const QString& text)
{
    return "<font color=\"#DDDDDD\">" + text + "</font>";
}

QString red(const QString& text)
{
    return "<font color=\"red\">" + text + "</font>";
}

QString title(const QString& text)
{
    return "<table><tr><td style=\"margin:0px; padding:0px; padding-top:2px;\"><b>" + text +
           ":</b></td></tr></table>";
}

QString bullet(const QString& html)
{
    return "<table><tr><td width=\"10\" style=\"padding-left:5px;\">&bull;</td>"
           "<td style=\"padding-left:4px;\">" +
           html + "</td></tr></table>";
}

QString iconLine(const QString& icon, const QString& html)
{
    return "<table><tr><td width=\"10\" style=\"padding-left:5px;\"><img src=\"" + icon +
           "\" height=\"14\" ></td><td style=\"padding-left:4px;\">" + html + "</td></tr></table>";
}

// The icon comes from the same lookup that the writer uses, so these cases check which element
// type is asked for, not the path of the icon.
QString inputPin(const QString& html)
{
    return iconLine(ElementHelpers::typeToIcon(ElementType::InputPin), html);
}

QString outputPin(const QString& html)
{
    return iconLine(":/Bench/OutputPin", html);
}

QString property(const QString& html)
{
    return iconLine(ElementHelpers::typeToIcon(ElementType::Property), html);
}

// Collects what a writer sends. The sink captures this, so a copied or moved object would still
// write into the first one; create it where it is used.
struct Fragments
{
    // One string per call of the sink, so a line break between paragraphs is an entry of its own.
    QStringList written;
    HelpPageWriter writer{[this](const QString& html) { written.append(html); }};
};

using Section = void (HelpPageWriter::*)(const ElementBase&);

// One row of the table: a block's help entry, the section method to run on it and the exact
// fragments it must send.
struct SectionCase
{
    const char* what;
    const char* entry; // the block's entry in the help document
    // A pointer to a member function, which lets one test body run any section that takes just an
    // element.
    Section section;
    QStringList expected;
};

// GoogleTest prints a parameter through this operator, so a failing row is reported by its
// description and not as raw bytes.
std::ostream& operator<<(std::ostream& out, const SectionCase& c)
{
    return out << c.what;
}

class HelpSectionTest : public ::testing::TestWithParam<SectionCase>
{
};

// Each row gets a project of its own, whose plug-in has the row's entry as its help. The section
// then runs on the factory of the block type, so no block has to be placed in a flow.
TEST_P(HelpSectionTest, WritesTheExactFragments)
{
    const SectionCase& c = GetParam();
    const std::string document =
        std::string("<help><filter name='FilterPinList'>") + c.entry + "</filter></help>";
    // The document is a named variable declared before the project, so the pointer from c_str()
    // stays valid for the project's whole life.
    Testing::PinTestProject pins("HelpSectionTest", document.c_str());
    Fragments page;
    (page.writer.*c.section)(*pins.factory("FilterPinList"));
    // Compares the complete list, so an extra, missing or reordered fragment fails as well as a
    // wrong one.
    EXPECT_EQ(page.written, c.expected);
}

// The rows are built during static initialisation, before main runs, so the helpers called in them
// must work without an application object. Rows that expect an empty list show that a section
// without lines leaves out its title. In the row with positions, "first" is no number and leads,
// the two pins at 1 keep their file order, and 2 comes last.
const SectionCase sectionCases[] = {
    {"undocumented", "", &HelpPageWriter::writeDescription, {red("This item is not documented")}},
    {"deprecated alone",
     "<deprecated>Use FilterSum</deprecated>",
     &HelpPageWriter::writeDescription,
     {red("This item is not documented"), "<br>", red("DEPRECATED: Use FilterSum")}},
    {"brief and detailed stay HTML",
     "<brief>Adds</brief><detailed><![CDATA[Sums <i>all</i> inputs]]></detailed>",
     &HelpPageWriter::writeDescription,
     {help("Adds"), "<br>", help("Sums <i>all</i> inputs")}},
    {"every data line, escaped",
     "<datatype>Weft::Core::ValueProperty&lt;double&gt;</datatype><datasize>3</datasize>"
     "<dataunit>&lt;m&gt;</dataunit><optional>true</optional><defaultvalue>0</defaultvalue>"
     "<datarange>[0, 1]</datarange>",
     &HelpPageWriter::writeData,
     {title("Data"), bullet("Type: " + help("double")), bullet("Size: " + help("3")),
      bullet("Unit: " + help("&lt;m&gt;")), bullet(help("Optional")),
      bullet("Default value: " + help("0")), bullet("Range: " + help("[0, 1]"))}},
    {"optional only when exactly true; no line, no title",
     "<optional>True</optional>",
     &HelpPageWriter::writeData,
     {}},
    {"keywords joined and escaped",
     "<keywords><keyword>sum</keyword><keyword>a&amp;b</keyword></keywords>",
     &HelpPageWriter::writeKeywords,
     {title("Keywords"), bullet(help("sum, a&amp;b"))}},
    {"numbered pins of one family make one line",
     "<inputpins><pin name='a' dynamicname='acc#1'><datatype>Matrix&lt;3&gt;</datatype>"
     "<brief>Acceleration</brief></pin><pin name='b' dynamicname='acc#2'/>"
     "<pin name='c' dynamicname='gyr'/></inputpins>",
     &HelpPageWriter::writeInputPins,
     {title("Input pins"), inputPin("acc" + help(" (Matrix&lt;3&gt;)") + help(": Acceleration")),
      inputPin("gyr")}},
    {"positions 2, 1, none and a tie",
     "<outputpins><pin name='a' dynamicname='two'><position>2</position></pin>"
     "<pin name='b' dynamicname='one'><position>1</position></pin>"
     "<pin name='c' dynamicname='none'><position>first</position></pin>"
     "<pin name='d' dynamicname='tie'><position>1</position></pin></outputpins>",
     &HelpPageWriter::writeOutputPins,
     {title("Output pins"), outputPin("none"), outputPin("one"), outputPin("tie"),
      outputPin("two")}},
    {"hidden properties",
     "<properties><property name='a' dynamicname='True'><hidden>true</hidden></property>"
     "<property name='b' dynamicname='One'><hidden>1</hidden></property>"
     "<property name='c' dynamicname='False'><hidden>false</hidden></property>"
     "<property name='d' dynamicname='Empty'><hidden></hidden></property>"
     "<property name='e' dynamicname='Zero'><hidden>0</hidden></property></properties>",
     &HelpPageWriter::writeProperties,
     {title("Properties"), property("False"), property("Empty"), property("Zero")}},
    {"a nameless entry ends the list; names escaped",
     "<properties><property name='a' dynamicname='x&lt;y'/><property dynamicname='Lost'/>"
     "<property name='c' dynamicname='After'/></properties>",
     &HelpPageWriter::writeProperties,
     {title("Properties"), property("x&lt;y")}},
    {"an int property in ms",
     "<properties><property name='p' dynamicname='Period'>"
     "<datatype>Weft::Core::ValueProperty&lt;int&gt;</datatype><dataunit>ms</dataunit>"
     "<brief><![CDATA[Pause <b>between</b> passes]]></brief></property></properties>",
     &HelpPageWriter::writeProperties,
     {title("Properties"),
      property("Period" + help(" (int in ms)") + help(": Pause <b>between</b> passes"))}},
};

// Makes one test per row, numbered from zero in table order, so inserting a row in the middle
// renumbers those after it.
INSTANTIATE_TEST_SUITE_P(Table, HelpSectionTest, ::testing::ValuesIn(sectionCases));

// Stands in for elements of each running mode.
class ModeElement : public Testing::TestElement
{
public:
    explicit ModeElement(RunningMode mode) : TestElement("mode"), _mode(mode) {}
    // The writer asks the element itself for its mode, so this override is all a case needs; no
    // help document is involved.
    RunningMode getRunningMode() const override { return _mode; }

private:
    RunningMode _mode;
};

// The unknown mode writes nothing. The name "host & embedded" shows that the text is escaped
// before it is coloured.
TEST(HelpPageWriterTest, RunningModes)
{
    const std::vector<std::pair<RunningMode, QStringList>> cases = {
        {UnknownRunningMode, {}},
        {HostOnlyRunningMode, {"This block can run on " + help("host only")}},
        {EmbeddedOnlyRunningMode, {"This block can run on " + help("embedded only")}},
        {HostAndEmbeddedRunningMode, {"This block can run on " + help("host &amp; embedded")}},
        {MixedRunningMode, {"This block can run on " + help("mixed")}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.first);
        // A new writer for each mode: with a shared one, the second sentence would follow a line
        // break and the fragments would add up.
        Fragments page;
        page.writer.writeRunningMode(ModeElement(c.first));
        EXPECT_EQ(page.written, c.second);
    }
}

// Prefixes are case-sensitive, so "weft::core::StringProperty" stays as it is, and so does a
// RangeProperty, which has no short form. An empty type stays empty, which is what makes the
// writer leave out the type.
TEST(HelpPageWriterTest, DisplayTypes)
{
    const std::vector<std::pair<QString, QString>> cases = {
        {"EnumProperty<Mode>", "Enum"},
        {"Weft::Core::ValueProperty<double>", "double"},
        {"Weft::Core::ValueProperty<std::vector<int>>", "std::vector<int"},
        {"Weft::Core::StringProperty", "string"},
        {"weft::core::StringProperty", "weft::core::StringProperty"},
        {"Weft::Core::RangeProperty<int>", "Weft::Core::RangeProperty<int>"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HelpPageWriter::displayType(c.first), c.second) << c.first.toStdString();
}

// Runs the function section against a project whose script each test sets. The presenter is
// declared before the object that refers to it and so outlives it; warnings end up in its list,
// where the tests can read them.
class ExportedFunctionsTest : public ::testing::Test
{
protected:
    // Uses the same property name that the writer reads.
    void setScript(const std::string& text)
    {
        pins.project()->setProperty("Exported Script", text);
    }

    // The help document is empty because the functions come from the script, not from help
    // entries.
    Testing::PinTestProject pins{"ExportedFunctionsTest", "<help/>"};
    Testing::AnsweringPresenter presenter;
    ScopedDialogPresenter scoped{presenter};
    Fragments page;
};

// The expected text shows what the parser makes of the comments: the type is displayed as "Double"
// whether written with a small or a capital letter, a function without a return line gets "Void",
// and the return text becomes a second description line starting with "Result:". That newline is a
// line break tag on the page.
TEST_F(ExportedFunctionsTest, TwoFunctions)
{
    setScript("--! @fn add Adds two numbers\n"
              "--! @param<Integer> a first\n"
              "--! @param<double> b second\n"
              "--! @return<Double> the sum\n"
              "function add(a, b) return a + b end\n"
              "--! @fn reset\n"
              "function reset() end\n");
    page.writer.writeExportedFunctions(*pins.project(), nullptr);
    const QString icon = ":/Bench/Function";
    // The second function has no description, so nothing stands between its line break and the
    // final newline.
    EXPECT_EQ(page.written,
              (QStringList{title("Exported functions"),
                           iconLine(icon, "<html><b>add</b>(a : <i>Integer</i>, b : <i>Double</i>) "
                                          ": <i>Double</i><br>" +
                                              help("Adds two numbers<br>Result: the sum") + "\n"),
                           iconLine(icon, "<html><b>reset</b>() : <i>Void</i><br>\n")}));
    EXPECT_TRUE(presenter.presented().empty());
}

// An empty script parses without error into no functions, so the waiting title is dropped.
TEST_F(ExportedFunctionsTest, AnEmptyScriptWritesNoTitle)
{
    setScript("");
    page.writer.writeExportedFunctions(*pins.project(), nullptr);
    EXPECT_TRUE(page.written.isEmpty());
}

// The script has a well-formed entry before the broken one. Since parsing fails as a whole, not
// even the good function is written.
TEST_F(ExportedFunctionsTest, AParseFailureIsShownAndTheEarlierSectionsStay)
{
    setScript("--! @fn good\nx = 1\n--! @fn bad(");
    // Runs all sections, so that there is earlier output which has to survive the failure.
    page.writer.writeSections(*pins.project(), nullptr);
    // An assertion and not an expectation, because the lines below read the first element.
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Parsing documentation of exported script");
    EXPECT_TRUE(presenter.presented()[0].text.startsWith("Syntax error"))
        << presenter.presented()[0].text.toStdString();
    EXPECT_FALSE(page.written.isEmpty());
    // The title was opened before parsing began, so its absence shows that the failure path
    // discards it.
    EXPECT_FALSE(page.written.contains(title("Exported functions")));
}

} // namespace
} // namespace Bench

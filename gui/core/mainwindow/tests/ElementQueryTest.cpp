// Element queries as QML writes them (JavaScript arrays evaluated by a real
// engine), resolved on a project of pin test blocks and test panels; the
// warnings are read through a Qt message handler.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/ElementQuery.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/FixturePanelsPlugin.h"
#include "Bench/Testing/WarningCapture.h"

#include <QJSEngine>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::PinTestProject;
using Testing::WarningCapture;

// Evaluates JavaScript literals, turns each result into a list of type and name pairs with
// toElementQuery, and lets queryElement follow them from a start element, one pair per step. The
// fixture builds a fresh project for each test, with a block and a group in the flow, a block, a
// pin and a panel in the group, and a slide with a panel. A failed step gives null and one
// warning, so the tests compare the returned pointer and the exact warnings together.
const std::string notPairs = "QML element query should be a JS array containing only Arrays of 2 "
                             "strings ! (list of string pairs)";

class ElementQueryTest : public ::testing::Test
{
protected:
    ElementQueryTest()
    {
        a = project.add(project.flow(), "A");
        group = project.flow()->createGroup("G");
        inner = project.add(group, "Inner");
        exported = group->createInputPin("gin");
        slide = project.project()->createSlide("S");
        // One panel sits on a slide and one in a group, so that 'panel' steps are tried from both
        // kinds of parent.
        slidePanel = slide->createPanel("Shown", panels->getFactory("Box"));
        groupPanel = group->createPanel("Boxed", panels->getFactory("Box"));
    }

    // The variant holds the QJSValue itself, not a list made from it, so toElementQuery has to
    // unpack the array.
    QVariant js(const char* code) { return QVariant::fromValue(engine.evaluate(code)); }

    // The order of the members matters: the panels are loaded into the project as they are
    // initialised, so the project must be declared before them. The constructor's body then uses
    // both.
    QJSEngine engine;
    PinTestProject project{"ElementQueryTest"};
    PanelPluginElement* panels =
        Testing::loadFixturePanels(project.project(), FIXTURE_PANELS_FOLDER);
    FilterElement* a;
    FilterGroupElement* group;
    FilterElement* inner;
    ElementBase* exported;
    SlideElement* slide;
    PanelElement* slidePanel;
    PanelElement* groupPanel;
};

TEST_F(ElementQueryTest, PairsAreReadInOrderAndMalformedItemsAreSkipped)
{
    struct Case
    {
        const char* code;
        ElementQuery query;
        int warnings;
    } cases[] = {
        {"[]", {}, 0},
        {"[['thread', 'Main'], ['block', 'A']]", {{"thread", "Main"}, {"block", "A"}}, 0},
        {"[['thread'], ['block', 'A'], ['pin', 'in', 'x']]", {{"block", "A"}}, 2},
        {"[['only']]", {}, 1},
        {"[['block', 3]]", {{"block", "3"}}, 0},
        {"'not an array'", {}, 0},
    };
    // In the third case the items of one and of three strings are skipped with a warning each, and
    // the pair between them is kept. The number 3 is read as "3" without a warning, and a value
    // that is no array gives an empty query silently.
    for (const Case& k : cases)
    {
        // Made anew for each case, so its texts hold only the warnings of that case.
        WarningCapture warnings;
        EXPECT_EQ(toElementQuery(js(k.code)), k.query) << k.code;
        // The expected list is the same text repeated: 2 malformed items must give exactly two
        // warnings, 0 an empty list.
        EXPECT_EQ(warnings.texts, std::vector<std::string>(k.warnings, notPairs)) << k.code;
    }
    // Called from C++ the query may already be a list.
    EXPECT_EQ(toElementQuery(QVariantList{QVariantList{"slide", "S"}}),
              (ElementQuery{{"slide", "S"}}));
}

TEST_F(ElementQueryTest, QueriesResolveStepByStepOrWarnWhy)
{
    // Type and name are both compared with case: 'main' is not found and 'Thread' is unknown. The
    // kind of parent is checked before the name, so ['panel', 'P'] on the flow complains of the
    // parent although no such panel exists. The group's pin 'gin' exists, yet a group is no parent
    // for a 'pin' step.
    struct Case
    {
        const char* code;
        ElementBase* expected;
        std::string warning; // empty: none
    } cases[] = {
        {"[['thread', 'Main']]", project.flow(), ""},
        {"[['thread', 'Main'], ['block', 'A']]", a, ""},
        {"[['thread', 'Main'], ['block', 'A'], ['pin', 'in']]", a->getInputPin("in"), ""},
        {"[['thread', 'Main'], ['block', 'A'], ['pin', 'out']]", a->getOutputPin("out"), ""},
        {"[['thread', 'Main'], ['group', 'G'], ['block', 'Inner']]", inner, ""},
        {"[['thread', 'Main'], ['group', 'G'], ['panel', 'Boxed']]", groupPanel, ""},
        {"[['slide', 'S'], ['panel', 'Shown']]", slidePanel, ""},
        {"[]", nullptr, ""},
        {"[['thread', 'main']]", nullptr,
         "Can't find 'thread' element named \"main\" in parent element !"},
        {"[['thread', 'Main'], ['group', 'G'], ['pin', 'gin']]", nullptr,
         "Can't query 'pin' element from parent that is not a PinManagerElement !"},
        {"[['block', 'A']]", nullptr,
         "Can't query 'block' element from parent that is not a FilterGroupElementBase !"},
        {"[['group', 'G']]", nullptr,
         "Can't query 'group' element from parent that is not a FilterGroupElementBase !"},
        {"[['thread', 'Main'], ['thread', 'Other']]", nullptr,
         "Can't query 'thread' element from parent that is not a Project !"},
        {"[['thread', 'Main'], ['slide', 'S']]", nullptr,
         "Can't query 'slide' element from parent that is not a Project !"},
        {"[['thread', 'Main'], ['panel', 'P']]", nullptr,
         "Can't query 'panel' element from parent that is not a PanelManager !"},
        {"[['thread', 'Main'], ['block', 'B']]", nullptr,
         "Can't find 'block' element named \"B\" in parent element !"},
        {"[['thread', 'Main'], ['group', 'H']]", nullptr,
         "Can't find 'group' element named \"H\" in parent element !"},
        {"[['thread', 'Main'], ['block', 'A'], ['pin', 'none']]", nullptr,
         "Can't find 'pin' element named \"none\" in parent element !"},
        {"[['slide', 'T']]", nullptr, "Can't find 'slide' element named \"T\" in parent element !"},
        {"[['slide', 'S'], ['panel', 'Q']]", nullptr,
         "Can't find 'panel' element named \"Q\" in parent element !"},
        {"[['Thread', 'Main']]", nullptr,
         "Element query type \"Thread\" unknown ! Supported types : thread, group, block, pin, "
         "slide, panel."},
    };
    // For example, thread Main, group G, block Inner leads from the project to the flow, to the
    // group and to the block, and the last element found is the result. An empty query finds
    // nothing and warns of nothing.
    for (const Case& k : cases)
    {
        WarningCapture warnings;
        EXPECT_EQ(queryElement(toElementQuery(js(k.code)), project.project()), k.expected)
            << k.code;
        EXPECT_EQ(warnings.texts, k.warning.empty() ? std::vector<std::string>{}
                                                    : std::vector<std::string>{k.warning})
            << k.code;
    }
}

TEST_F(ElementQueryTest, APinNameOfBothDirectionsGivesTheInput)
{
    FilterElement* both = project.add(project.flow(), "Both");
    // Gives the block an output pin with the name its input pin already has. The two asserts make
    // sure that both exist, since with the input alone the last check would prove nothing.
    both->setProperty("Outputs", "in");
    ASSERT_TRUE(both->hasOutputPin("in"));
    ASSERT_TRUE(both->hasInputPin("in"));
    // The start need not be the project: here a single step is taken from the block itself.
    EXPECT_EQ(queryElement({{"pin", "in"}}, both), both->getInputPin("in"));
}

} // namespace
} // namespace Bench

// The element operations of the main window as a tutorial runs them: QML
// snippets evaluated on the window's own engine; warnings read through a Qt
// message handler.
#include "MainWindowEditingFixture.h"

#include "Bench/FilterGroupElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"

#include <QQmlContext>
#include <QQmlExpression>

namespace Bench
{
namespace
{

using Testing::WarningCapture;

// Evaluates QML snippets against the window's helper object and checks what they did to the
// project, the selection, the warnings and the dialogs. Elements are addressed by queries, lists
// of [kind, name] pairs that are followed from the project downwards. A query that finds nothing
// is reported as a warning, whereas a block that cannot be created opens a dialog, so tests watch
// both channels.
class MainWindowElementQueryTest : public Testing::MainWindowEditingFixture
{
protected:
    MainWindowElementQueryTest()
    {
        source = project.add(project.flow(), "Source");
        group = project.flow()->createGroup("G");
    }

    // Runs code as QML bound to the window does.
    void run(const QString& code)
    {
        // The root context is where the snippet finds MainWindowHelper; no scope object is given.
        // Only script errors fail here, since a helper that merely logs a warning leaves the
        // expression without error.
        QQmlExpression expression(window.qmlEngine().rootContext(), nullptr, code);
        expression.evaluate();
        EXPECT_FALSE(expression.hasError()) << expression.error().toString().toStdString();
    }

    FilterElement* source;
    FilterGroupElement* group;
};

TEST_F(MainWindowElementQueryTest, BlocksGoWhereTheQueryPoints)
{
    // The query walks from the project to the thread "Main", which is the fixture's flow, and from
    // there to the group "G", so the block lands in the group and not in the flow.
    run("MainWindowHelper.addBlockElementOnScene('PinTest', 'PinList', 'InGroup', "
        "[['thread', 'Main'], ['group', 'G']], Qt.point(10, 20))");
    ASSERT_TRUE(group->hasFilter("InGroup"));
    EXPECT_EQ(group->getFilter("InGroup")->getPosition(), QPoint(10, 20));
    EXPECT_TRUE(group->getFilter("InGroup")->isEnabled());

    // An empty parent while a group is edited: the flow that holds the group.
    window.setEditingElement(group);
    run("MainWindowHelper.addBlockElementOnScene('PinTest', 'PinList', 'InFlow', [], "
        "Qt.point(0, 0))");
    EXPECT_TRUE(project.flow()->hasFilter("InFlow"));
    EXPECT_FALSE(group->hasFilter("InFlow"));

    {
        // The capture is confined to this block, so it holds just the messages of the one call.
        // Two are expected in order: the failed lookup, then the refusal to add a block to what
        // the lookup returned.
        WarningCapture warnings;
        run("MainWindowHelper.addBlockElementOnScene('PinTest', 'PinList', 'Lost', "
            "[['slide', 'none']], Qt.point(0, 0))");
        EXPECT_EQ(warnings.texts,
                  (std::vector<std::string>{
                      "Can't find 'slide' element named \"none\" in parent element !",
                      "Can't add block PinTest.PinList 'Lost' in a parent that is not a "
                      "block container !"}));
    }
    EXPECT_TRUE(presenter.presented().empty());

    // The parent is valid this time and the block type is not. This failure reaches the user as a
    // dialog, and its text ends with a reason that the test leaves open.
    run("MainWindowHelper.addBlockElementOnScene('PinTest', 'NoSuchType', 'Bad', [], "
        "Qt.point(0, 0))");
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Error");
    EXPECT_TRUE(presenter.presented()[0].text.startsWith(
        "Couldn't add block PinTest.NoSuchType 'Bad' on scene !: "))
        << presenter.presented()[0].text.toStdString();
}

TEST_F(MainWindowElementQueryTest, PanelsGoIntoTheProjectOrTheQueriedContainer)
{
    SlideElement* slide = project.project()->createSlide("S");
    // The query [['bad']] holds an entry without a name. The panel still gets created, in the
    // project itself, with the position and size passed in.
    run("MainWindowHelper.addPanelElementOnScene('FixturePanels', 'Box', 'Top', [['bad']], "
        "Qt.point(5, 6), Qt.size(70, 80))");
    run("MainWindowHelper.addPanelElementOnScene('FixturePanels', 'Box', 'OnSlide', "
        "[['slide', 'S']], Qt.point(0, 0), Qt.size(10, 10))");
    ASSERT_TRUE(project.project()->hasPanel("Top"));
    EXPECT_EQ(project.project()->getPanel("Top")->getSize(), QSize(70, 80));
    EXPECT_EQ(project.project()->getPanel("Top")->getPosition(), QPoint(5, 6));
    EXPECT_TRUE(slide->hasPanel("OnSlide"));
}

TEST_F(MainWindowElementQueryTest, LinksAndSelectionFollowQueries)
{
    FilterElement* sink = project.add(project.flow(), "Sink");
    {
        WarningCapture warnings;
        // The ends are swapped: the first query must lead to an output pin and the second to an
        // input pin. Both pins exist, yet the call only warns and links nothing.
        run("MainWindowHelper.addLinkOnScene([['thread', 'Main'], ['block', 'Sink'], ['pin', "
            "'in']], [['thread', 'Main'], ['block', 'Source'], ['pin', 'out']])");
        EXPECT_EQ(warnings.texts, std::vector<std::string>{"Missing output or input pin !"});
    }
    EXPECT_FALSE(sink->getInputPin("in")->isAttached());
    run("MainWindowHelper.addLinkOnScene([['thread', 'Main'], ['block', 'Source'], ['pin', "
        "'out']], [['thread', 'Main'], ['block', 'Sink'], ['pin', 'in']])");
    EXPECT_TRUE(sink->getInputPin("in")->isAttachedTo(source->getOutputPin("out")));

    run("MainWindowHelper.selectElement([['thread', 'Main'], ['block', 'Sink']])");
    EXPECT_EQ(selected(), QSet<ElementBase*>{sink});
    {
        WarningCapture warnings;
        run("MainWindowHelper.selectElement([['thread', 'Nowhere']])");
        // Only the last warning is compared, because the lookup may log messages of its own before
        // the selection is refused.
        EXPECT_EQ(warnings.texts.back(), "Can't select element with the given query !");
    }
    // A failed query leaves the earlier selection in place.
    EXPECT_EQ(selected(), QSet<ElementBase*>{sink});
    run("MainWindowHelper.unselectElements()");
    // Clearing the selection falls back to the edited element, here the project, so the set is not
    // empty.
    EXPECT_EQ(selected(), QSet<ElementBase*>{project.project()});
}

} // namespace
} // namespace Bench

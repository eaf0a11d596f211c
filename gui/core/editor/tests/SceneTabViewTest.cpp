// The scene tabs: their layout, what the user's switches announce, the limits
// on moving tabs, closing group tabs, and tabs of elements going away.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/CloseButton.h"
#include "Bench/ElementNames.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/Project.h"
#include "Bench/SceneTabView.h"
#include "Bench/SlideElement.h"

#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

// Lets a QVariant carry the element pointer, so that the spy can record the argument of
// elementSelected and a test can read it back with value<ElementBase*>().
Q_DECLARE_METATYPE(Bench::ElementBase*)

namespace Bench
{
namespace
{

using Testing::PinTestProject;

// Each test starts with the tabs Flows, G1, G2, S1 and S2 at indexes 0 to 4, and the bare indexes
// in the tests refer to that row. The view is declared after the project, so it is destroyed while
// the elements it shows still exist.
class SceneTabViewTest : public ::testing::Test
{
protected:
    SceneTabViewTest()
    {
        _tabs.reset();
        // A group gets its tab by being selected, so the order of these two calls puts G1 before
        // G2.
        _tabs.selectGroup(_g1);
        _tabs.selectGroup(_g2);
        // The mouse tests take their positions from tabRect(), so the bar needs a fixed size and a
        // window that is really shown.
        _tabs.resize(800, 40);
        _tabs.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&_tabs));
    }

    QStringList texts() const
    {
        QStringList list;
        for (int i = 0; i < _tabs.count(); ++i)
            list << _tabs.tabText(i);
        return list;
    }

    // Reads the order from the project and not from the bar, so a test can tell whether moving a
    // tab also moved the slide.
    QStringList slideNames() const
    {
        QStringList list;
        for (SlideElement* slide : _engine.project()->getSlides())
            list << slide->getElementName();
        return list;
    }

    // As in Qt's own events, button is the one that changed and buttons are those held afterwards:
    // a move passes NoButton with the left one held, a release passes its button with none held.
    // The event is delivered before the method returns, so its effects can be checked at once.
    void mouse(QEvent::Type type, const QPoint& position, Qt::MouseButton button,
               Qt::MouseButtons buttons)
    {
        QMouseEvent event(type, position, _tabs.mapToGlobal(position), button, buttons,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(&_tabs, &event);
    }

    PinTestProject _engine{"SceneTabViewTest"};
    SlideElement* _s1 = _engine.project()->createSlide("S1");
    SlideElement* _s2 = _engine.project()->createSlide("S2");
    FilterGroupElement* _g1 = _engine.flow()->createGroup("G1");
    FilterGroupElement* _g2 = _g1->createGroup("G2");
    SceneTabView _tabs;
    // Stands before the spy because members are initialised in the order of their declaration, and
    // the type should be registered by the time the spy looks at the signal's argument.
    int _registered = qRegisterMetaType<ElementBase*>();
    // Already listening when the constructor's body runs, so a count of 0 in a test also covers
    // the selections made during set-up.
    QSignalSpy _selected{&_tabs, &SceneTabView::elementSelected};
};

TEST_F(SceneTabViewTest, ListsFlowsThenGroupsThenSlidesAndSelectsQuietly)
{
    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "G2", "S1", "S2"}));
    EXPECT_EQ(_tabs.tabToolTip(2), ElementHelpers::fullNameOf(_g2, 1, "."));
    EXPECT_TRUE(_tabs.tabToolTip(2).endsWith("G1.G2"));
    EXPECT_NE(qobject_cast<CloseButton*>(_tabs.tabButton(1, QTabBar::RightSide)), nullptr);

    _tabs.selectSlide(_s2);
    EXPECT_EQ(_tabs.currentIndex(), 4);
    _tabs.selectGroup(_g1);
    EXPECT_EQ(_tabs.currentIndex(), 1);
    _tabs.selectMainScene();
    EXPECT_EQ(_tabs.currentIndex(), 0);
    EXPECT_EQ(_selected.count(), 0);

    // Changing the index directly is announced, unlike the three select calls above. Index 3 is
    // S1, and Flows was current, so the index really changes.
    _tabs.setCurrentIndex(3);
    ASSERT_EQ(_selected.count(), 1);
    EXPECT_EQ(_selected.back().front().value<ElementBase*>(), _s1);
}

TEST_F(SceneTabViewTest, GroupTabsFollowRenames)
{
    _g1->setElementName("Outer");
    EXPECT_EQ(_tabs.tabText(1), "Outer");
    // G2 lies inside G1, so renaming G1 must also refresh the tool tip of a tab whose own name
    // stayed the same.
    EXPECT_TRUE(_tabs.tabToolTip(2).endsWith("Outer.G2"));
    EXPECT_EQ(_tabs.tabToolTip(2), ElementHelpers::fullNameOf(_g2, 1, "."));
    _s1->setElementName("Title");
    EXPECT_EQ(_tabs.tabText(3), "Title");
}

TEST_F(SceneTabViewTest, MovesStayWithinEachKindOfTab)
{
    struct Case
    {
        const char* name;
        int from;
        int to;
        QStringList tabs;
        QStringList slides;
    };
    // The second case drops G1 at index 3, among the slides, and it must end at 2, the last place
    // of a group. The third drops S2 at index 1 and it must end at 3, the first place of a slide.
    const Case cases[] = {
        {"Flows stays first", 0, 2, {"Flows", "G1", "G2", "S1", "S2"}, {"S1", "S2"}},
        {"a group does not leave the groups",
         1,
         3,
         {"Flows", "G2", "G1", "S1", "S2"},
         {"S1", "S2"}},
        {"a slide among the groups goes back",
         4,
         1,
         {"Flows", "G1", "G2", "S2", "S1"},
         {"S2", "S1"}},
        {"slides reorder the project", 3, 4, {"Flows", "G1", "G2", "S2", "S1"}, {"S2", "S1"}},
        {"groups reorder among themselves", 1, 2, {"Flows", "G2", "G1", "S1", "S2"}, {"S1", "S2"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        _tabs.moveTab(c.from, c.to);
        EXPECT_EQ(texts(), c.tabs);
        EXPECT_EQ(slideNames(), c.slides);
        // Each group tab still stands for its own group.
        for (int tab = 1; tab <= _tabs.getGroups().size(); ++tab)
        {
            // Starting from Flows makes the next setCurrentIndex() a real change, which is what
            // gets announced; clearing the spy leaves just that one record.
            _tabs.selectMainScene();
            _selected.clear();
            _tabs.setCurrentIndex(tab);
            ASSERT_EQ(_selected.count(), 1);
            EXPECT_EQ(_selected.front().front().value<ElementBase*>()->getElementName(),
                      _tabs.tabText(tab));
        }
        _tabs.selectMainScene();
        // Back to the start for the next case.
        _engine.project()->moveSlide(_s1, 0);
        // Closing both tabs and selecting the groups again in order restores G1 before G2,
        // whichever way the case left them.
        _tabs.closeGroup(_g1);
        _tabs.closeGroup(_g2);
        _tabs.selectGroup(_g1);
        _tabs.selectGroup(_g2);
        // The indexes of the next case count on this row, so a failed reset ends the test here.
        ASSERT_EQ(texts(), (QStringList{"Flows", "G1", "G2", "S1", "S2"}));
    }
}

TEST_F(SceneTabViewTest, ADraggedSlideTabStopsAtTheFirstSlide)
{
    const QPoint grab = _tabs.tabRect(4).center();
    mouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    // Drags S2 from index 4 to the bar's left end, far past the groups and Flows. The first move
    // lies on the press point; QTabBar starts dragging once the pointer has gone the platform's
    // drag distance.
    for (int x = grab.x(); x >= 0; x -= 10)
        mouse(QEvent::MouseMove, QPoint(x, grab.y()), Qt::NoButton, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, QPoint(0, grab.y()), Qt::LeftButton, Qt::NoButton);
    QTest::qWait(400); // the tab's slide back into place is animated

    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "G2", "S2", "S1"}));
    EXPECT_EQ(slideNames(), (QStringList{"S2", "S1"}));
}

TEST_F(SceneTabViewTest, MiddleClickClosesGroupTabsOnly)
{
    // Flows and S1: neither may be closed this way.
    for (int tab : {0, 3})
    {
        const QPoint at = _tabs.tabRect(tab).center();
        mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
        mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
    }
    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "G2", "S1", "S2"}));

    // Closes G1 while G2, which lies inside it, keeps its tab and moves up to index 1. The close
    // button fetched below is therefore the one of G2.
    const QPoint at = _tabs.tabRect(1).center();
    mouse(QEvent::MouseButtonPress, at, Qt::MiddleButton, Qt::MiddleButton);
    mouse(QEvent::MouseButtonRelease, at, Qt::MiddleButton, Qt::NoButton);
    EXPECT_EQ(texts(), (QStringList{"Flows", "G2", "S1", "S2"}));

    auto* button = qobject_cast<CloseButton*>(_tabs.tabButton(1, QTabBar::RightSide));
    ASSERT_NE(button, nullptr);
    button->click();
    EXPECT_EQ(texts(), (QStringList{"Flows", "S1", "S2"}));
}

TEST_F(SceneTabViewTest, ElementsGoingAwayLeaveFlowsCurrentUnannounced)
{
    // The slide's tab has to be the current one, so that removing the slide forces the bar to
    // choose another.
    _tabs.selectSlide(_s1);
    _engine.project()->removeSlide(_s1);
    EXPECT_EQ(_tabs.currentIndex(), 0);
    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "G2", "S2"}));

    _tabs.selectGroup(_g2);
    _g1->removeGroup(_g2);
    EXPECT_EQ(_tabs.currentIndex(), 0);
    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "S2"}));
    EXPECT_EQ(_selected.count(), 0);

    // A new slide gets its tab at the end without a call to the view.
    _engine.project()->createSlide("S3");
    EXPECT_EQ(texts(), (QStringList{"Flows", "G1", "S2", "S3"}));
}

} // namespace
} // namespace Bench

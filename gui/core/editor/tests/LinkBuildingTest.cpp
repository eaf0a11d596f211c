// Drawing, re-plugging and moving links by dragging from pins of blocks of the
// pin test plug-in in a shown view: what the model holds and how many undo
// steps were added after each gesture, what is drawn meanwhile, and the
// scrolling of the view while the mouse is outside it.
#include "Bench/Testing/PinTestProject.h"

#include "Bench/BuilderSceneBase.h"
#include "Bench/ElementNames.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/LinkElement.h"
#include "Bench/LinkGraphicItem.h"
#include "Bench/PinGraphicItem.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/FlowTestScene.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/SceneGestures.h"
#include "Bench/UndoEngine.h"
#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/AbstractOutputPin.h"
#include "WeftTest/LogCapture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

using Testing::FlowTestScene;
using Testing::PinTestProject;
using Testing::SceneGestures;

// A block's pin by "block.pin"; pins named "in..." are inputs.
struct PinName
{
    // "A.out" splits at the dot into block "A" and pin "out". A text without a dot leaves the pin
    // empty, which then counts as an output.
    QString block;
    QString pin;
    explicit PinName(const QString& text)
        : block(text.section('.', 0, 0)), pin(text.section('.', 1, 1))
    {
    }
    bool isInput() const { return pin.startsWith("in"); }
};

// The list blocks' output type as their help names it; the integer blocks
// have no help, so their type is the engine's.
const char* const PinHelp = "<help><filter name='FilterPinList'><outputpins>"
                            "<pin name='out' dynamicname='out'><datatype>real number</datatype>"
                            "</pin></outputpins></filter></help>";

// Sets up five list blocks and one integer block in a shown view, and offers helpers that name
// pins as "block.pin" and links as "A.out>X.in". Tests seed links straight in the model, drag with
// the gestures, then compare the sorted link names and the number of undo steps.
class LinkBuildingTest : public ::testing::Test
{
protected:
    LinkBuildingTest()
    {
        // Outputs on the left, inputs on the right, far apart for the snapping.
        place("A", QPoint(0, 0));
        place("B", QPoint(0, 200));
        place("X", QPoint(300, 0));
        place("Y", QPoint(300, 200));
        place("Z", QPoint(300, 400));
        place("I", QPoint(300, 600), "FilterIntPins");
        // Much larger than the view of 900 by 700, so there is room to scroll, which the scrolling
        // tests need.
        scene.setSceneRect(-200, -200, 3000, 2000);
        view.resize(900, 700);
        view.setScene(&scene);
        view.show();
        // Gestures are sent to the view, so it has to be on screen before a test starts.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&view));
        // Starts at the scene's top-left corner, (-200, -200). Blocks A, B, X and Y are then in
        // view, and the scrolling tests can count steps from the minimum.
        view.horizontalScrollBar()->setValue(view.horizontalScrollBar()->minimum());
        view.verticalScrollBar()->setValue(view.verticalScrollBar()->minimum());
        // Drops whatever the setup pushed, so that the step counts in the tests start at zero.
        stack.clear();
    }

    void place(const QString& name, const QPoint& position, const QString& type = "FilterPinList")
    {
        FilterElement* block = project.add(project.flow(), name, type);
        block->setPosition(position);
    }

    // Looks in the shown flow first and falls back to the other one, so "H.out" finds a block that
    // the scene does not show. A block name present in both flows would give the shown one.
    PinElement* pin(const QString& text) const
    {
        const PinName name(text);
        FilterManagerElement* flow =
            project.flow()->hasFilter(name.block) ? project.flow() : project.otherFlow();
        FilterElement* block = flow->getFilter(name.block);
        if (name.isInput())
            return block->getInputPin(name.pin);
        return block->getOutputPin(name.pin);
    }
    GraphicItemBase* blockItem(const QString& name) const
    {
        return scene.itemFromElement(project.flow()->getFilter(name));
    }
    PinGraphicItem* pinItem(const QString& text) const { return scene.pinItem(pin(text)); }
    QPointF centre(const QString& text) const
    {
        return pinItem(text)->sceneBoundingRect().center();
    }
    // The output must come first and the input second: the casts are static and do not check it.
    // The result is null when the scene has no link item for the link.
    LinkGraphicItem* linkItem(const QString& from, const QString& to) const
    {
        LinkElement* link = project.project()->tryGetLink(static_cast<OutputPinElement*>(pin(from)),
                                                          static_cast<InputPinElement*>(pin(to)));
        return dynamic_cast<LinkGraphicItem*>(scene.itemFromElement(link));
    }

    // Makes the links straight in the model, without a gesture, then clears the undo stack so that
    // a test counts its own steps alone.
    void connect(const QStringList& links)
    {
        for (const QString& link : links)
        {
            auto* out = static_cast<OutputPinElement*>(pin(link.section('>', 0, 0)));
            out->attachTo(static_cast<InputPinElement*>(pin(link.section('>', 1, 1))), false);
        }
        stack.clear();
    }

    // "A.out>X.in", sorted.
    QStringList links() const
    {
        QStringList texts;
        for (LinkElement* link : project.project()->getLinks())
        {
            auto end = [](PinElement* pin)
            { return pin->getParent()->getElementName() + "." + pin->getElementName(); };
            texts << end(link->getOutputPin()) + ">" + end(link->getInputPin());
        }
        // Sorted so that comparisons do not depend on the order in which the project lists its
        // links; expected lists must be sorted too.
        texts.sort();
        return texts;
    }

    // Press on the pin and leave its link area, so the drag has started.
    void startDrag(const QString& from)
    {
        // The press alone is not yet a drag; the move 20 units down from the pin's centre takes
        // the pointer out of the link area.
        gestures.press(centre(from));
        gestures.move(centre(from) + QPointF(0, 20));
    }

    int buildingLinks() const
    {
        int count = 0;
        for (QGraphicsItem* item : scene.items())
        {
            auto* link = dynamic_cast<LinkGraphicItem*>(item);
            // A link item without an element stands for a link still being drawn, as it has no
            // counterpart in the model. The condition adds 0 or 1.
            count += link && !link->getElement();
        }
        return count;
    }

    // Nothing of a drag is left to see: no temporary link, every link whole,
    // no pin hovered or marked.
    void expectNoDragLeft() const
    {
        EXPECT_EQ(buildingLinks(), 0);
        for (QGraphicsItem* item : scene.items())
        {
            if (auto* link = dynamic_cast<LinkGraphicItem*>(item))
            {
                // While a drag would move or replace a link, its item is drawn at half opacity;
                // the end of the drag must restore it.
                EXPECT_EQ(link->opacity(), 1.0);
                EXPECT_TRUE(link->isValid());
            }
            if (auto* pin = dynamic_cast<PinGraphicItem*>(item))
            {
                EXPECT_FALSE(pin->isHovered());
                EXPECT_FALSE(pin->isLinkTarget());
            }
        }
    }

    static QString updating(const QString& pinText) { return "Updating links to " + pinText; }

    // The order of the members matters: the undo engine and the scene are built from the project,
    // the engine also from the stack, and the gestures from the view. Destruction runs the other
    // way round, so each goes before what it was built on.
    PinTestProject project{"LinkBuildingTest", PinHelp};
    QUndoStack stack;
    UndoEngine undo{project.project(), stack};
    FlowTestScene scene{project.flow()};
    QGraphicsView view;
    SceneGestures gestures{view};
    // No box may block a test; those shown are read here.
    Testing::AnsweringPresenter presenter;
};

// One drag as a row of data: the links before it, where it starts and ends, and the links and undo
// steps expected after it.
struct Gesture
{
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    QStringList before;
    bool shift;
    const char* from;
    // A pin ("Y.in"), "near:<pin>" beside it, "canvas", "outside" the view,
    // or "source" for the pin the drag started on.
    const char* to;
    // In the sorted form that links() returns.
    QStringList after;
    int steps;
    // The macro's text for a step of several changes; empty for none.
    QString macro;
};

// GoogleTest finds this overload through the namespace of Gesture and prints the name in its
// messages instead of the raw bytes.
void PrintTo(const Gesture& gesture, std::ostream* out)
{
    *out << gesture.name;
}

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class LinkGestureTest : public LinkBuildingTest, public ::testing::WithParamInterface<Gesture>
{
};

TEST_P(LinkGestureTest, ChangesTheLinksInOneUndoStep)
{
    const Gesture& g = GetParam();
    connect(g.before);
    const QString to = g.to;
    const QString source = g.from;

    // Shift has to be down before the press, because the start of the drag decides whether one
    // link or all links of an output are picked up.
    gestures.setShift(g.shift);
    // Checks that the simulated key reached the application's state; without it a Shift case would
    // silently test a plain drag.
    ASSERT_EQ(bool(QGuiApplication::keyboardModifiers() & Qt::ShiftModifier), g.shift);
    startDrag(source);
    if (to == "outside")
    {
        // 40 pixels past the right edge at half height, in view coordinates, as the point need not
        // lie over any scene item.
        const QPoint beyond(view.width() + 40, view.height() / 2);
        gestures.moveInView(beyond);
        gestures.releaseInView(beyond);
    }
    else
    {
        // The default target. "near:X.in" loses its first five characters and becomes the point 14
        // units left of that pin's centre, which tests the snapping rather than a direct hit.
        QPointF at = QPointF(150, 320); // empty canvas, inside the view
        if (to == "source")
            at = centre(source);
        else if (to.startsWith("near:"))
            at = centre(to.mid(5)) + QPointF(-14, 0);
        else if (to != "canvas")
            at = centre(to);
        gestures.move(at);
        gestures.release(at);
    }
    // The modifier state belongs to the whole application and would otherwise carry over into
    // later tests.
    gestures.setShift(false);

    EXPECT_EQ(links(), g.after);
    // Stops here on a mismatch, because the first command is read next.
    ASSERT_EQ(stack.count(), g.steps);
    if (g.steps == 1)
    {
        // A single change is a plain command without children; several changes are grouped as
        // children of one macro, which carries the text. "ReplugAnInput" takes A.out>X.in away and
        // adds A.out>Y.in, so it expects a macro.
        EXPECT_EQ(stack.command(0)->childCount() > 0, !g.macro.isEmpty());
        if (!g.macro.isEmpty())
            EXPECT_EQ(stack.text(0), g.macro);
    }
    EXPECT_TRUE(presenter.presented().empty());
    expectNoDragLeft();
}

// The subject is named without its block.
const QString ToInput = "Updating links to input pin 'in'";
const QString ToOutput = "Updating links to output pin 'out'";

// Where a drag ends decides its result. Dropping a picked-up link on empty canvas removes it,
// while releasing outside the view, on the source pin or beside the pin it came from leaves links
// and undo stack alone. When links are moved or replaced the macro names the pin dropped on; when
// a Shift drag removes several links it names the output they came from.
INSTANTIATE_TEST_SUITE_P(
    Gestures, LinkGestureTest,
    ::testing::Values(
        Gesture{"NewLink", {}, false, "A.out", "X.in", {"A.out>X.in"}, 1, ""},
        Gesture{"NewLinkFromTheInputSide", {}, false, "Y.in", "B.out", {"B.out>Y.in"}, 1, ""},
        Gesture{"SecondLinkOfAnOutput",
                {"A.out>X.in"},
                false,
                "A.out",
                "Y.in",
                {"A.out>X.in", "A.out>Y.in"},
                1,
                ""},
        Gesture{"ReplugAnInput", {"A.out>X.in"}, false, "X.in", "Y.in", {"A.out>Y.in"}, 1, ToInput},
        Gesture{"DroppedBackBesideItsOwnPin",
                {"A.out>X.in"},
                false,
                "X.in",
                "near:X.in",
                {"A.out>X.in"},
                0,
                ""},
        Gesture{"ShiftMovesEveryLinkOfAnOutput",
                {"A.out>X.in", "A.out>Y.in", "A.out>Z.in"},
                true,
                "A.out",
                "B.out",
                {"B.out>X.in", "B.out>Y.in", "B.out>Z.in"},
                1,
                ToOutput},
        Gesture{"ShiftMoveDroppedBackOnItsOutput",
                {"A.out>X.in", "A.out>Y.in"},
                true,
                "A.out",
                "near:A.out",
                {"A.out>X.in", "A.out>Y.in"},
                0,
                ""},
        Gesture{"ReplaceTheLinkOfAnInput",
                {"B.out>X.in"},
                false,
                "A.out",
                "X.in",
                {"A.out>X.in"},
                1,
                ToInput},
        Gesture{"NewLinkDroppedOnCanvas",
                {"A.out>X.in"},
                false,
                "A.out",
                "canvas",
                {"A.out>X.in"},
                0,
                ""},
        Gesture{"ReplugDroppedOnCanvasRemovesTheLink",
                {"A.out>X.in", "B.out>Y.in"},
                false,
                "X.in",
                "canvas",
                {"B.out>Y.in"},
                1,
                ""},
        Gesture{"ShiftFromALinkedInputDroppedOnCanvasRemovesItsLink",
                {"A.out>X.in"},
                true,
                "X.in",
                "canvas",
                {},
                1,
                ""},
        Gesture{"ShiftMoveDroppedOnCanvasRemovesEveryLink",
                {"A.out>X.in", "A.out>Y.in"},
                true,
                "A.out",
                "canvas",
                {},
                1,
                ToOutput},
        Gesture{"IncompatiblePinIsNoTarget", {}, false, "A.out", "I.in", {}, 0, ""},
        Gesture{"ReleasedOutsideTheView",
                {"A.out>X.in"},
                false,
                "X.in",
                "outside",
                {"A.out>X.in"},
                0,
                ""},
        Gesture{"ReleasedOnTheSourcePin",
                {"A.out>X.in"},
                false,
                "X.in",
                "source",
                {"A.out>X.in"},
                0,
                ""},
        Gesture{"ReleasedOnTheSourceOutput", {}, false, "A.out", "source", {}, 0, ""}),
    [](const ::testing::TestParamInfo<Gesture>& info) { return std::string(info.param.name); });

TEST_F(LinkBuildingTest, DragMarksTargetsAndWeakensTheLinkItWouldReplace)
{
    connect({"B.out>X.in"});
    LinkGraphicItem* existing = linkItem("B.out", "X.in");
    ASSERT_NE(existing, nullptr);

    startDrag("A.out");
    EXPECT_EQ(buildingLinks(), 1);
    // X.in is a target although it is already linked, since a drop there replaces the link. A.in
    // belongs to the block the drag started from, so a block may be linked to itself.
    for (const char* target : {"X.in", "Y.in", "Z.in", "A.in"})
        EXPECT_TRUE(pinItem(target)->isLinkTarget()) << target;
    // B.out is an output like the source, I.in carries another data type, and A.out is the source
    // itself.
    for (const char* other : {"B.out", "I.in", "A.out"})
        EXPECT_FALSE(pinItem(other)->isLinkTarget()) << other;

    // About 13 units from the pin's centre, so the pin is hovered through snapping.
    gestures.move(centre("X.in") + QPointF(-10, 8));
    EXPECT_TRUE(pinItem("X.in")->isHovered());
    // The link a drop would replace is shown weakened and invalid while the pointer is at its pin.
    EXPECT_EQ(existing->opacity(), 0.5);
    EXPECT_FALSE(existing->isValid());

    gestures.move(centre("Y.in"));
    EXPECT_FALSE(pinItem("X.in")->isHovered());
    EXPECT_TRUE(pinItem("Y.in")->isHovered());
    // Moving on to another pin gives the link its full look back; the preview must not stick to a
    // link that the drop will spare.
    EXPECT_EQ(existing->opacity(), 1.0);
    EXPECT_TRUE(existing->isValid());

    gestures.release(centre("Y.in"));
    EXPECT_EQ(links(), (QStringList{"A.out>Y.in", "B.out>X.in"}));
    expectNoDragLeft();
}

TEST_F(LinkBuildingTest, ShiftDragPicksUpEveryLinkOfTheOutput)
{
    connect({"A.out>X.in", "A.out>Y.in"});
    gestures.setShift(true);
    startDrag("A.out");
    // Shift matters at the start of the drag alone: it is released here, and both links stay
    // picked up.
    gestures.setShift(false);

    // One temporary link for each link picked up, while the two real ones remain in the scene at
    // half opacity.
    EXPECT_EQ(buildingLinks(), 2);
    for (LinkGraphicItem* picked : {linkItem("A.out", "X.in"), linkItem("A.out", "Y.in")})
        EXPECT_EQ(picked->opacity(), 0.5);
    // Both inputs are double, so only outputs of doubles are targets.
    EXPECT_TRUE(pinItem("B.out")->isLinkTarget());
    EXPECT_FALSE(pinItem("I.out")->isLinkTarget());

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&scene, &escape);
    // The mouse button is still down after Escape. Its release over a valid target must not
    // complete the cancelled move.
    gestures.release(centre("B.out"));
    EXPECT_EQ(links(), (QStringList{"A.out>X.in", "A.out>Y.in"}));
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(LinkBuildingTest, EscapeEndsTheDragAndEveryKeyIsSwallowed)
{
    connect({"A.out>X.in"});
    blockItem("A")->setSelected(true);
    startDrag("X.in");
    // Starting a drag clears the selection, which block A had until then.
    EXPECT_TRUE(scene.selectedItems().isEmpty());
    gestures.move(centre("Y.in"));
    ASSERT_EQ(linkItem("A.out", "X.in")->opacity(), 0.5);

    QKeyEvent arrow(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    QApplication::sendEvent(&scene, &arrow);
    // The arrow key is accepted, so it goes no further, yet the temporary link is still there: the
    // key neither acts nor ends the drag.
    EXPECT_TRUE(arrow.isAccepted());
    EXPECT_EQ(buildingLinks(), 1);

    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&scene, &escape);
    EXPECT_TRUE(escape.isAccepted());
    // Escape alone cleans up, before any further mouse event: the temporary link is gone, the old
    // one is whole again and the hover has ended.
    EXPECT_EQ(buildingLinks(), 0);
    EXPECT_EQ(linkItem("A.out", "X.in")->opacity(), 1.0);
    EXPECT_FALSE(pinItem("Y.in")->isHovered());

    gestures.release(centre("Y.in"));
    EXPECT_EQ(links(), QStringList{"A.out>X.in"});
    EXPECT_EQ(stack.count(), 0);
    expectNoDragLeft();
}

TEST_F(LinkBuildingTest, OnEqualDistancesTheLowerPinWins)
{
    // Y's input 40 below X's: a point half-way is 20 from both link points.
    project.flow()->getFilter("Y")->setPosition(QPoint(300, 40));
    // Computed from the link points, not the pins' centres, because the snapping distance is
    // measured to the link points.
    const QPointF halfway = (pinItem("X.in")->mapToScene(pinItem("X.in")->getLinkPoint()) +
                             pinItem("Y.in")->mapToScene(pinItem("Y.in")->getLinkPoint())) /
                            2;
    struct Case
    {
        // The z values of blocks X and Y. With 1 for X and 0 for Y, block X lies on top and the
        // pin of Y is expected to win.
        double xz, yz;
        const char* expected;
    } cases[] = {{1, 0, "A.out>Y.in"}, {0, 1, "A.out>X.in"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.expected);
        // Clears the link left by the previous case. The list is fetched anew in each round
        // because every removal changes it.
        while (!project.project()->getLinks().isEmpty())
            project.project()->removeLink(project.project()->getLinks().first());
        blockItem("X")->setZValue(c.xz);
        blockItem("Y")->setZValue(c.yz);

        startDrag("A.out");
        gestures.move(halfway);
        gestures.release(halfway);

        EXPECT_EQ(links(), QStringList{c.expected});
    }
}

TEST_F(LinkBuildingTest, LinkTheModelRefusesIsReportedAndTheRestOfTheDropStays)
{
    // Y's input is fed from a flow this scene does not show, so its link has no item.
    project.add(project.otherFlow(), "H");
    connect({"A.out>X.in", "H.out>Y.in"});

    startDrag("X.in");
    gestures.move(centre("Y.in"));
    gestures.release(centre("Y.in"));

    // The drop has two parts: A.out>X.in is taken away, then the link to Y.in is refused as that
    // input already has one. The first part stays, so just the link from the other flow remains.
    EXPECT_EQ(links(), QStringList{"H.out>Y.in"});
    // The removal is still one undo step, so the user can get the lost link back.
    EXPECT_EQ(stack.count(), 1);
    // Must hold before the first box is read below.
    ASSERT_EQ(presenter.presented().size(), 1u);
    const Testing::PresentedDialog& box = presenter.presented()[0];
    EXPECT_EQ(box.title, "Link failed");
    EXPECT_EQ(box.icon, QMessageBox::Warning);
    EXPECT_TRUE(box.text.startsWith("Unable to connect elements: ")) << box.text.toStdString();
    EXPECT_TRUE(box.text.contains("already attached")) << box.text.toStdString();
    // The box belongs to the viewport the drag took place in.
    EXPECT_EQ(box.parent, view.viewport());
    expectNoDragLeft();
}

TEST_F(LinkBuildingTest, ADropOnAPinThatRefusesTheLinkSaysWhyAndLinksNothing)
{
    auto described = [this](const char* text)
    { return ElementHelpers::whatIsIt(pin(text), 0, ".").toStdString(); };
    // The engine's own type name, which the message falls back on where the help names no type.
    auto typeOf = [this](const char* text)
    {
        PinElement* element = pin(text);
        if (auto* in = dynamic_cast<InputPinElement*>(element))
            return in->getRealPin()->getInternalPin()->getType();
        return static_cast<OutputPinElement*>(element)->getRealPin()->getInternalPin()->getType();
    };
    // The messages are built from the pins' descriptions. A.out appears as "real number" from the
    // help text, I.in with the engine's type name; the second row fails on direction, so it names
    // no types.
    const struct
    {
        const char* from;
        const char* to;
        std::string why; // empty: linked, nothing said
    } drops[] = {
        {"A.out", "I.in",
         "Cannot link " + described("A.out") + " (real number) to " + described("I.in") + " (" +
             typeOf("I.in") + "): the pins carry different data types"},
        {"A.in", "B.in",
         "Cannot link " + described("A.in") + " to " + described("B.in") +
             ": a link joins an output to an input"},
        {"A.out", "X.in", ""},
    };
    // With equal types the first drop would be a valid link and its message could not appear.
    ASSERT_NE(typeOf("I.in"), typeOf("A.out"));
    // Into the view: a drop outside it cancels without a word.
    project.flow()->getFilter("I")->setPosition(QPoint(600, 0));
    for (const auto& d : drops)
    {
        SCOPED_TRACE(std::string(d.from) + " to " + d.to);
        // A new capture in each round, so it holds the lines of this drop alone.
        WeftTest::LogCapture log;
        const QStringList before = links();
        startDrag(d.from);
        gestures.move(centre(d.to));
        gestures.release(centre(d.to));
        expectNoDragLeft();
        const std::vector<std::string> lines = log.texts();
        if (d.why.empty())
        {
            // The accepted drop must change the links and log nothing, which shows that the
            // messages belong to refusals.
            EXPECT_NE(links(), before);
            EXPECT_TRUE(lines.empty());
            continue;
        }
        EXPECT_EQ(links(), before);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0], d.why);
        // A refusal goes to the log and a tooltip; no box interrupts the user.
        EXPECT_TRUE(presenter.presented().empty());
        // The same words at the pointer, in lines no wider than the window.
        EXPECT_EQ(QToolTip::text().replace('\n', ' ').toStdString(), d.why);
        const QFontMetrics metrics(QToolTip::font());
        for (const QString& line : QToolTip::text().split('\n'))
            EXPECT_LE(metrics.horizontalAdvance(line), view.window()->width())
                << line.toStdString();
    }
}

TEST_F(LinkBuildingTest, DestroyedElementCancelsTheDrag)
{
    // X holds the pin under the pointer, A the pin the drag started from; the loss of either must
    // end the drag.
    for (const char* destroyed : {"X", "A"})
    {
        SCOPED_TRACE(destroyed);
        startDrag("A.out");
        gestures.move(centre("X.in"));
        ASSERT_TRUE(pinItem("X.in")->isHovered());
        // Kept as a plain point, because the pin's item cannot be asked for its place once its
        // block is removed.
        const QPointF at = centre("X.in");

        project.flow()->removeFilter(project.flow()->getFilter(destroyed));
        // Counted after the removal, so that steps of the removal itself are not mistaken for
        // steps of the drag.
        const int steps = stack.count();
        // The drag ends with the removal itself, before another mouse event arrives.
        EXPECT_EQ(buildingLinks(), 0);

        // The rest of the gesture still comes in, as the button is down, and must change neither
        // links nor stack.
        gestures.move(at + QPointF(0, 1));
        gestures.release(at);
        EXPECT_TRUE(links().isEmpty());
        EXPECT_EQ(stack.count(), steps);
        expectNoDragLeft();
        // Puts the block back in its old place, so the second round finds both A and X again.
        place(destroyed, destroyed == QString("X") ? QPoint(300, 0) : QPoint(0, 0));
    }
}

TEST_F(LinkBuildingTest, LinkItemsOnlyForLinksBetweenShownPinsAndOnlyOnce)
{
    connect({"A.out>X.in"});
    LinkElement* shown = project.project()->getLinks().first();
    ASSERT_NE(scene.itemFromElement(shown), nullptr);
    const int count = scene.getElementsCount();

    // The link already has its item, so a second insertion returns null and adds nothing.
    EXPECT_EQ(scene.insertLinkElement(shown), nullptr);
    project.add(project.otherFlow(), "H");
    connect({"H.out>Y.in"});
    // The link made just above is the last in the project's list. Its output is in the flow the
    // scene does not show, so it gets no item.
    LinkElement* hidden = project.project()->getLinks().last();
    EXPECT_EQ(scene.insertLinkElement(hidden), nullptr);
    EXPECT_EQ(scene.itemFromElement(hidden), nullptr);
    // Neither the refused second insertion nor the hidden link may leave an entry in the scene.
    EXPECT_EQ(scene.getElementsCount(), count);
}

TEST_F(LinkBuildingTest, AnExportedInputTakesTheMoveOfOneLinkOnly)
{
    FilterGroupElement* group = project.flow()->createGroup("G");
    FilterElement* source = project.add(group, "P");
    FilterElement* first = project.add(group, "Q");
    FilterElement* second = project.add(group, "R");
    source->setPosition(QPoint(0, 0));
    first->setPosition(QPoint(300, 0));
    second->setPosition(QPoint(300, 200));
    ExportInputPinElement* exported = group->createInputPin("E");
    exported->setPosition(QPoint(0, 300));
    source->getOutputPin("out")->attachTo(first->getInputPin("in"), false);
    source->getOutputPin("out")->attachTo(second->getInputPin("in"), false);
    // A second scene for the inside of the group, shown in the same view so that the fixture's
    // gestures work on it.
    FlowTestScene inside(group);
    view.setScene(&inside);
    stack.clear();
    PinGraphicItem* out = inside.pinItem(source->getOutputPin("out"));
    PinGraphicItem* arrow = inside.pinItem(exported);
    ASSERT_NE(arrow, nullptr);
    const QPointF onArrow = arrow->mapToScene(arrow->getLinkPoint());
    // Holds Shift for the press and the first move, enough to pick up every link of the output,
    // then goes to the exported input's link point.
    auto shiftDrag = [&]
    {
        gestures.setShift(true);
        gestures.press(out->sceneBoundingRect().center());
        gestures.move(out->sceneBoundingRect().center() + QPointF(0, 20));
        gestures.setShift(false);
        gestures.move(onArrow);
    };

    // Two links cannot go to one exported input.
    shiftDrag();
    // Two links are picked up, so the arrow does not accept them and shows no hover even with the
    // pointer right on its link point.
    EXPECT_FALSE(arrow->isHovered());
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(&inside, &escape);
    gestures.release(onArrow);
    EXPECT_EQ(project.project()->getLinks().size(), 2);
    EXPECT_EQ(exported->tryGetExportedPin(), nullptr);
    EXPECT_EQ(stack.count(), 0);

    // One link can: the input is exported instead of linked.
    project.project()->removeLink(second->getInputPin("in")->getLink());
    // Removing the second link was preparation; the count below is to cover the drag alone.
    stack.clear();
    shiftDrag();
    EXPECT_TRUE(arrow->isHovered());
    gestures.release(onArrow);
    // The link is gone, and the input it led to is now the pin exported through E. Both changes
    // form one undo step, named after the pin dropped on.
    EXPECT_TRUE(project.project()->getLinks().isEmpty());
    EXPECT_EQ(exported->tryGetExportedPin(), first->getInputPin("in"));
    ASSERT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), "Updating links to input pin 'E'");
    EXPECT_TRUE(presenter.presented().empty());
    // The view outlives the local scene, so it gets the fixture's scene back while both still
    // exist.
    view.setScene(&scene);
}

class AutoScrollTest : public LinkBuildingTest
{
protected:
    // Whole single steps scrolled from the left end: with a minimum of -200, a value of -140 and a
    // step of 20 this gives 3.
    int steps() const
    {
        const QScrollBar* bar = view.horizontalScrollBar();
        return (bar->value() - bar->minimum()) / bar->singleStep();
    }
    // Runs the event loop while waiting, so the scroll timer can fire. It waits for at least n
    // steps, for up to 5 seconds, and reports the count reached on failure.
    void waitFor(int n) const
    {
        EXPECT_TRUE(QTest::qWaitFor([&] { return steps() >= n; }, 5000)) << steps();
    }
};

TEST_F(AutoScrollTest, OutsideTheRightEdgeOneStepAtOnceThenOneEvery100Ms)
{
    startDrag("A.out");
    QElapsedTimer clock;
    clock.start();
    // 30 pixels past the right edge but at half height, so scrolling is due to the right and not
    // up or down.
    gestures.moveInView(QPoint(view.width() + 30, view.height() / 2));
    QCoreApplication::processEvents();
    EXPECT_GE(steps(), 1);
    // An exact count can be expected only while the second step is not yet due; on a slow machine
    // more time may have passed, and the check is skipped.
    if (clock.elapsed() < 90)
        EXPECT_EQ(steps(), 1);

    waitFor(4);
    // Three timer steps after the first; timers may fire up to 5 % early.
    EXPECT_GE(clock.elapsed(), 3 * 95);
    EXPECT_EQ(view.verticalScrollBar()->value(), view.verticalScrollBar()->minimum());

    // Back inside the view the scrolling must stop, although the drag goes on.
    gestures.moveInView(QPoint(view.width() / 2, view.height() / 2));
    const int stopped = steps();
    // Long enough for about three more steps if the timer were still running.
    QTest::qWait(300);
    EXPECT_EQ(steps(), stopped);
    gestures.releaseInView(QPoint(view.width() / 2, view.height() / 2));
    expectNoDragLeft();
}

TEST_F(AutoScrollTest, ResetDuringAScrollingDragStopsTheScrolling)
{
    startDrag("A.out");
    gestures.moveInView(QPoint(view.width() + 30, view.height() / 2));
    // The second step comes from the timer, so this proves that it runs before the reset is sent.
    waitFor(2);

    // The button is still down and the pointer still outside, so the reset alone has to stop the
    // scrolling.
    project.project()->notifyReset();
    const int stopped = steps();
    QTest::qWait(300);
    EXPECT_EQ(steps(), stopped);
}

} // namespace
} // namespace Bench

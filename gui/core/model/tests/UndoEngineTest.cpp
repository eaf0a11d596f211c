// The undo engine on a real project with panels and slides: batches, macros,
// gestures, destroy macros, locking, and commands whose element went away.
#include "PanelTestSupport.h"

#include "Bench/FactoryUndoCommands.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/UndoCommands.h"
#include "Bench/UndoEngine.h"

#include <QUndoStack>

#include <memory>
#include <stdexcept>

namespace Bench
{
namespace
{

// "Begin" and "End" for each batch event that reaches the project.
class BatchLog : public ElementObserver
{
public:
    // Attached for exactly the lifetime of this object, which therefore must end before the
    // element does.
    explicit BatchLog(ElementBase* element) : _element(element) { _element->attachObserver(this); }
    ~BatchLog() override { _element->detachObserver(this); }

    // Other events of the project are ignored, so the log can be compared whole.
    void elementEvent(const ElementEvent& event) override
    {
        if (event.type() == BeginBatchEventType)
            log.push_back("Begin");
        else if (event.type() == EndBatchEventType)
            log.push_back("End");
    }

    std::vector<std::string> log;

private:
    // Not owned.
    ElementBase* _element;
};

class UndoEngineTest : public Testing::PanelProject
{
protected:
    UndoEngineTest() : engine(project.get(), stack) {}

    // A disabled panel on the slide, its creation left off the stack.
    PanelElement* addPanel(const QString& name, PanelFactoryElement* factory)
    {
        PanelElement* panel = slide->createPanel(name, factory);
        // Leaves the stack empty, so index 0 is the first command the test itself causes.
        stack.clear();
        return panel;
    }

    std::vector<std::string> texts() const
    {
        std::vector<std::string> all;
        // Goes from the oldest command to the newest and includes commands that are currently
        // undone.
        for (int i = 0; i < stack.count(); ++i)
            all.push_back(stack.text(i).toStdString());
        return all;
    }

    // The texts of the children of the command at index.
    std::vector<std::string> childTexts(int index) const
    {
        std::vector<std::string> all;
        const QUndoCommand* macro = stack.command(index);
        for (int i = 0; i < macro->childCount(); ++i)
            all.push_back(macro->child(i)->text().toStdString());
        return all;
    }

    // Declared before the engine, which is given it on construction; members are destroyed in
    // reverse, so the stack outlives the engine.
    QUndoStack stack;
    UndoEngine engine;
};

using Texts = std::vector<std::string>;

TEST_F(UndoEngineTest, OnlyTheOutermostBatchIsAnnounced)
{
    BatchLog batches(project.get());

    // Depth goes 1, 2, 1, 0: Begin is sent on leaving 0 and End on coming back to it.
    engine.beginBatch();
    engine.beginBatch();
    engine.endBatch();
    EXPECT_EQ(batches.log, Texts({"Begin"}));
    engine.endBatch();
    EXPECT_EQ(batches.log, Texts({"Begin", "End"}));

    // A stray end leaves the next batch announced as usual.
    engine.endBatch();
    // Had the stray end taken the depth to -1, this begin would only bring it back to 0 and
    // nothing would be announced.
    engine.beginBatch();
    engine.endBatch();
    EXPECT_EQ(batches.log, Texts({"Begin", "End", "Begin", "End"}));
}

TEST_F(UndoEngineTest, OnlyTheOutermostMacroOpensABatch)
{
    BatchLog batches(project.get());

    // With true the macro also opens a batch, which is recorded as commands without text at its
    // two ends.
    engine.beginMacro("Paste", true);
    engine.beginMacro("Inner", true);
    EXPECT_EQ(engine.getPendingMacroCount(), 2);
    // Recorded into Inner, the innermost macro open at this point.
    slide->setElementName("Renamed");
    engine.endMacro();
    EXPECT_EQ(batches.log, Texts({"Begin"}));
    engine.endMacro();

    EXPECT_EQ(engine.getPendingMacroCount(), 0);
    EXPECT_EQ(batches.log, Texts({"Begin", "End"}));
    ASSERT_EQ(texts(), Texts({"Paste"}));
    // Inside a macro the commands carry no text of their own; the inner
    // macro holds the rename.
    EXPECT_EQ(childTexts(0), Texts({"", "Inner", ""}));
    // Just the rename: the inner macro was begun with true as well, but a batch was open already,
    // so it adds no batch commands.
    EXPECT_EQ(stack.command(0)->child(1)->childCount(), 1);

    // Undone and redone, the macro announces its batch again.
    stack.undo();
    EXPECT_EQ(slide->getElementName(), "Intro");
    stack.redo();
    EXPECT_EQ(slide->getElementName(), "Renamed");
    // Three pairs: one from recording, one from the undo and one from the redo.
    EXPECT_EQ(batches.log, Texts({"Begin", "End", "Begin", "End", "Begin", "End"}));
}

TEST_F(UndoEngineTest, MacroLeavesTheBatchOfItsCallerOpen)
{
    BatchLog batches(project.get());

    engine.beginBatch();
    // Begun with false, so the macro neither opens a batch nor closes the one around it.
    engine.beginMacro("Drop", false);
    slide->setElementName("Dropped");
    engine.endMacro();
    EXPECT_EQ(batches.log, Texts({"Begin"}));
    engine.endBatch();
    EXPECT_EQ(batches.log, Texts({"Begin", "End"}));
    // A single child, the rename, without batch commands before and after it.
    EXPECT_EQ(childTexts(0), Texts({""}));
}

TEST_F(UndoEngineTest, GestureRecordsEachElementOnce)
{
    PanelElement* panels[] = {addPanel("a", label), addPanel("b", box), addPanel("c", label)};

    // The second call while a gesture is running has no effect: one macro is pending, and one
    // endMove() closes it.
    engine.beginMove(true);
    engine.beginMove(true);
    // Two steps for three panels make six moves, of which three are recorded, one per panel.
    for (int step = 1; step <= 2; ++step)
        for (PanelElement* panel : panels)
            panel->setPosition(QPoint(10 * step, step));
    EXPECT_EQ(engine.getPendingMacroCount(), 1);
    engine.endMove();

    EXPECT_EQ(engine.getPendingMacroCount(), 0);
    ASSERT_EQ(texts(), Texts({"Move items"}));
    EXPECT_EQ(stack.command(0)->childCount(), 3);
    stack.undo();
    for (PanelElement* panel : panels)
        EXPECT_EQ(panel->getPosition(), QPoint(0, 0));
    // Undo goes to the position before the first step, and redo to the one after the last, (20,
    // 2), not to the first step's (10, 1).
    stack.redo();
    for (PanelElement* panel : panels)
        EXPECT_EQ(panel->getPosition(), QPoint(20, 2));
}

TEST_F(UndoEngineTest, GestureInsideAMacroRecordsEveryMove)
{
    PanelElement* panel = addPanel("a", label);

    // With a macro already open the gesture opens none of its own, so endMove() must leave Paste
    // pending.
    engine.beginMacro("Paste", false);
    engine.beginMove(true);
    panel->setPosition(QPoint(1, 1));
    panel->setPosition(QPoint(2, 2));
    engine.endMove();
    EXPECT_EQ(engine.getPendingMacroCount(), 1);
    engine.endMacro();

    ASSERT_EQ(texts(), Texts({"Paste"}));
    // Unlike a gesture on its own, both moves are kept. Undo runs the children backwards, from (2,
    // 2) over (1, 1) to (0, 0).
    EXPECT_EQ(stack.command(0)->childCount(), 2);
    stack.undo();
    EXPECT_EQ(panel->getPosition(), QPoint(0, 0));
}

TEST_F(UndoEngineTest, ResizeGestureKeepsTheFirstSize)
{
    PanelElement* panel = addPanel("a", box);
    // Gives the undo a known size to return to; clearing the stack then leaves the gesture as its
    // only entry.
    panel->setSize(QSize(30, 20));
    stack.clear();

    engine.beginResize(panel);
    panel->setSize(QSize(40, 30));
    panel->setSize(QSize(50, 40));
    engine.endResize();

    ASSERT_EQ(texts(), Texts({"Resize panel 'a'"}));
    // Counts by type, so the check does not depend on what else the macro may hold.
    int resizes = 0;
    for (int i = 0; i < stack.command(0)->childCount(); ++i)
        resizes += dynamic_cast<const ResizeCommand*>(stack.command(0)->child(i)) ? 1 : 0;
    EXPECT_EQ(resizes, 1);
    stack.undo();
    EXPECT_EQ(panel->getSize(), QSize(30, 20));
    stack.redo();
    // The single resize command goes from the size before the gesture to the last one, skipping 40
    // by 30.
    EXPECT_EQ(panel->getSize(), QSize(50, 40));
}

TEST_F(UndoEngineTest, RenameUndoRedoUndo)
{
    PanelElement* panel = addPanel("a", label);
    panel->setElementName("b");
    ASSERT_EQ(texts(), Texts({"Rename panel 'a' to 'b'"}));

    // The panel goes by b before each undo and by a before the redo, so the same command has to
    // reach it under both names.
    stack.undo();
    EXPECT_EQ(panel->getElementName(), "a");
    stack.redo();
    EXPECT_EQ(panel->getElementName(), "b");
    stack.undo();
    EXPECT_EQ(panel->getElementName(), "a");
    EXPECT_EQ(slide->getPanel("a"), panel);
    // Nothing that the commands did was recorded again.
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(UndoEngineTest, PushDoesNotRunTheChangeAgain)
{
    PanelElement* panel = addPanel("a", label);
    Testing::EventRecorder events(panel);

    panel->setPosition(QPoint(10, 20));
    // QUndoStack runs redo() as part of push(). The move has already happened by then, so that
    // first run must not count as a new change.
    ASSERT_EQ(texts(), Texts({"Move a"}));
    EXPECT_EQ(panel->getPosition(), QPoint(10, 20));

    stack.undo();
    EXPECT_EQ(panel->getPosition(), QPoint(0, 0));
    stack.redo();
    EXPECT_EQ(panel->getPosition(), QPoint(10, 20));
    // Undo and redo move the panel through the model too, and those moves must not be recorded as
    // commands of their own.
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(UndoEngineTest, LockedEngineRecordsNothing)
{
    // Changes still take effect while locked; they just leave no command behind.
    engine.setLocked(true);
    PanelElement* panel = slide->createPanel("a", label);
    panel->setPosition(QPoint(3, 3));
    slide->setElementName("Locked");
    slide->removePanel(panel);
    // Removing a panel normally records a macro; under the lock none may be left open.
    EXPECT_EQ(engine.getPendingMacroCount(), 0);
    engine.setLocked(false);

    EXPECT_EQ(stack.count(), 0);
    slide->setElementName("Open");
    EXPECT_EQ(stack.count(), 1);
}

TEST_F(UndoEngineTest, ScopedLockerRecordsNothingInOneBatchAndRestoresTheFlag)
{
    BatchLog batches(project.get());
    // Run from both states, since a locker that simply unlocked at its end would pass for false
    // and fail for true.
    for (bool lockedBefore : {false, true})
    {
        SCOPED_TRACE(lockedBefore);
        batches.log.clear();
        engine.setLocked(lockedBefore);
        try
        {
            UndoEngine::ScopedLocker outer;
            // Nested in the outer one, it must neither announce a second batch nor unlock when it
            // goes.
            UndoEngine::ScopedLocker inner;
            EXPECT_TRUE(engine.isLocked());
            // A different name in each round, so that both are real renames.
            slide->setElementName(lockedBefore ? "A" : "B");
            // Leaving by an exception, the lockers must still restore the flag and close the batch
            // as the stack unwinds.
            throw std::runtime_error("leaves the scope");
        }
        catch (const std::runtime_error&)
        {
        }
        EXPECT_EQ(engine.isLocked(), lockedBefore);
        EXPECT_EQ(batches.log, Texts({"Begin", "End"}));
    }
    engine.setLocked(false);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(UndoEngineTest, CommandOfAVanishedElementStaysInert)
{
    PanelElement* panel = addPanel("a", label);
    panel->setPosition(QPoint(4, 4));
    project->createSlide("Second");
    ASSERT_EQ(texts(), Texts({"Move a", "Create slide 'Second'"}));

    // Locked so that the removal stays off the stack, which leaves the move at index 0 without its
    // panel.
    engine.setLocked(true);
    slide->removePanel(panel);
    engine.setLocked(false);

    // Undo takes the newest command first, here the creation of the slide, and then reaches the
    // move.
    stack.undo();
    EXPECT_FALSE(project->hasSlide("Second"));
    stack.undo();
    const auto* move = static_cast<const UndoCommandBase*>(stack.command(0));
    // The failure is kept as a mark on the command, and the stack can go on being used.
    EXPECT_TRUE(move->isFailed());
    // The first redo is the inert move and the second recreates the slide: a failed command does
    // not block its neighbours.
    stack.redo();
    stack.redo();
    EXPECT_TRUE(project->hasSlide("Second"));

    // Recreated under the same name, the panel is not touched by the failed command.
    engine.setLocked(true);
    PanelElement* again = slide->createPanel("a", label);
    engine.setLocked(false);
    stack.undo();
    stack.undo();
    EXPECT_EQ(again->getPosition(), QPoint(0, 0));
}

TEST_F(UndoEngineTest, UndoingADestroyBringsThePanelBack)
{
    // The three panels take stack places 0, 1 and 2. With a in the middle, putting it back at
    // either end would be noticed.
    addPanel("below", box);
    PanelElement* panel = addPanel("a", label);
    addPanel("above", box);
    panel->setPosition(QPoint(5, 6));
    panel->setProperty("Text", "Hello");
    panel->enable();
    stack.clear();

    slide->removePanel(panel);
    // The text names the type of the panel, Label, and not its name a.
    ASSERT_EQ(texts(), Texts({"Destroy panel Label"}));
    EXPECT_EQ(engine.getPendingMacroCount(), 0);

    // The second round undoes the destruction of a panel that was itself brought back by an undo.
    for (int round = 0; round < 2; ++round)
    {
        stack.undo();
        // Looked up by name in each round, as the pointer from before the removal is no longer
        // valid.
        PanelElement* back = slide->getPanel("a");
        EXPECT_EQ(back->getStackIndex(), 1);
        EXPECT_EQ(back->getPosition(), QPoint(5, 6));
        EXPECT_EQ(back->getPropertyValue("Text"), "Hello");
        // Asserted, because the next line uses the internal panel of the enabled element.
        ASSERT_TRUE(back->isEnabled());
        EXPECT_EQ(back->getInternalPanel()->getName(), "a");
        stack.redo();
        EXPECT_FALSE(slide->hasPanel("a"));
        EXPECT_EQ(slide->getPanels().size(), 2);
    }
}

TEST_F(UndoEngineTest, DestroyInsideAMacroJoinsIt)
{
    PanelElement* panel = addPanel("a", label);

    engine.beginMacro("Cut", true);
    slide->removePanel(panel);
    engine.endMacro();

    // The destruction adds no entry of its own, so a single undo takes back the whole cut.
    ASSERT_EQ(texts(), Texts({"Cut"}));
    stack.undo();
    EXPECT_TRUE(slide->hasPanel("a"));
}

TEST_F(UndoEngineTest, PropertyChangesThatAreRecorded)
{
    FilterManagerElement* flow = project->createFilterManager("Main");
    // Drops the creation of the flow from the stack.
    stack.clear();

    flow->setProperty("MinPeriod", "25");
    // Starting and stopping the flow leave no command, so the stack holds just the property
    // change.
    flow->start();
    flow->stop();
    ASSERT_EQ(texts(), Texts({"Change property 'MinPeriod'"}));

    const std::string before = flow->getPropertyValue("MinPeriod");
    stack.undo();
    EXPECT_NE(flow->getPropertyValue("MinPeriod"), "25");
    stack.redo();
    EXPECT_EQ(flow->getPropertyValue("MinPeriod"), "25");
    EXPECT_EQ(before, "25");
}

TEST_F(UndoEngineTest, MovesBetweenContainersLayersAndSlidePlaces)
{
    PanelElement* panel = addPanel("a", label);
    addPanel("b", box);
    addPanel("c", box);
    SlideElement* other = project->createSlide("Other");
    stack.clear();

    other->grabPanel(panel);
    // With a gone, the slide holds b at 0 and c at 1. That is why undoing this command alone puts
    // c back at 1 and not at 2.
    slide->getPanel("c")->setStackOrder(0);
    other->setIndex(0);
    ASSERT_EQ(texts(), Texts({"Move panel 'a' into slide 'Other'", "Change layer of panel 'c'",
                              "Change index of slide 'Other'"}));

    // The three commands come back in reverse order: slide place, layer, then container.
    stack.undo();
    EXPECT_EQ(other->getIndex(), 1);
    stack.undo();
    EXPECT_EQ(slide->getPanel("c")->getStackIndex(), 1);
    stack.undo();
    EXPECT_EQ(panel->getContainer(), slide);
    // One redo from the bottom of the stack repeats the first command, the move into the other
    // slide.
    stack.redo();
    EXPECT_EQ(panel->getContainer(), other);
}

TEST_F(UndoEngineTest, FactoryChangeIsUndone)
{
    PanelElement* panel = addPanel("a", label);
    // The element stays the same and only its factory changes, so the pointer remains usable
    // through undo and redo.
    panel->setFactory(box);
    ASSERT_EQ(texts(), Texts({"Change type of panel 'a' to panel factory 'Box'"}));

    stack.undo();
    EXPECT_EQ(panel->getPanelFactory(), label);
    stack.redo();
    EXPECT_EQ(panel->getPanelFactory(), box);
}

TEST_F(UndoEngineTest, DescriptorsFindElementsAgain)
{
    PanelElement* panel = addPanel("a", label);
    panel->enable();
    // Taken while the elements exist; they are resolved again on each toElement() or exists().
    const ElementDescriptor descriptor(panel);
    const ElementDescriptor factory(label);
    const ElementDescriptor property(&panel->getProperty("Text"));

    EXPECT_EQ(descriptor.toElement(), panel);
    EXPECT_EQ(factory.toElement(), label);
    // The parent of a factory's descriptor also carries a version.
    EXPECT_EQ(factory.getParent().getVersion(), Weft::Core::ComponentVersion("1.0.0"));
    EXPECT_EQ(property.toElement(), &panel->getProperty("Text"));
    EXPECT_EQ(ElementDescriptor(slide).toElement(), slide);
    EXPECT_EQ(ElementDescriptor(project.get()).toElement(), project.get());

    slide->removePanel(panel);
    EXPECT_FALSE(descriptor.exists());
    // A property cannot be found without the panel that holds it.
    EXPECT_FALSE(property.exists());
    EXPECT_THROW(descriptor.toElement(), Poco::NotFoundException);
    PanelElement* again = slide->createPanel("a", box);
    // Found by name and place, not by address or type: the new panel called a is made by box,
    // where the first was made by label.
    EXPECT_EQ(descriptor.toElement(), again);
}

TEST_F(UndoEngineTest, CommandsAlone)
{
    PanelElement* panel = addPanel("a", label);
    panel->setSize(QSize(30, 20));
    stack.clear();

    // A size with a negative side is not applied, both ways.
    ResizeCommand resize(panel, QSize(-1, 10));
    // Called directly, without the stack, so the command's own handling of the size is all that
    // runs.
    resize.undo();
    EXPECT_EQ(panel->getSize(), QSize(30, 20));

    // A property that is gone is neither read nor set, and the command does not fail.
    ChangePropertyCommand missing(panel, "Nope", "1");
    missing.undo();
    missing.redo();
    EXPECT_FALSE(missing.isFailed());

    // Texts: none inside a macro.
    EXPECT_EQ(CreateCommand(slide).text(), "Create slide 'Intro'");
    EXPECT_EQ(DestroyCommand(panel).text(), "Destroy panel Label");
    // This text names the panel itself, while the destroy text above names its type.
    EXPECT_EQ(TryEnableCommand(panel).text(), "Try enable panel 'a'");
    engine.beginMacro("Outer", false);
    // The same command as two lines above; the pending macro is what leaves its text empty.
    EXPECT_EQ(TryEnableCommand(panel).text(), "");
    engine.endMacro();
}

} // namespace
} // namespace Bench

// The editing commands of the main window on a real window (offscreen): what
// each slot changes, what it refuses, and the boxes its failures show.
#include "MainWindowEditingFixture.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/FilterGroupElement.h"
#include "Bench/MimeDataHelper.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SharedOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerDialog.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QMimeData>
#include <QTemporaryDir>

namespace Bench
{
namespace
{

using Testing::PresentedDialog;

// Drives the editing slots of a real main window over a small project and checks three things
// after each: the project's elements, the flags derived from the selection, and the dialogs the
// presenter recorded. A typical test sets the editing element, selects elements, then calls a slot
// or triggers an action. That order matters, because select() speaks to the scene of the element
// being edited. Dialogs take their answers from the presenter, so an answer has to be set before
// the command that asks for it.
class MainWindowEditingTest : public Testing::MainWindowEditingFixture
{
protected:
    // The base fixture is complete before this body runs, so the window already exists on the
    // project when the two blocks and the group are added. Tests therefore start from elements
    // that were created under a live window.
    MainWindowEditingTest()
    {
        block = project.add(project.flow(), "Filter1");
        group = project.flow()->createGroup("G");
        inner = project.add(group, "Inner");
    }

    // Gives one "title | text" string for each recorded dialog. The list is rebuilt on each call,
    // so it starts again from nothing after presenter.clear().
    std::vector<std::string> boxes() const
    {
        std::vector<std::string> texts;
        for (const PresentedDialog& d : presenter.presented())
            texts.push_back((d.title + " | " + d.text).toStdString());
        return texts;
    }

    // Looks through the application's top-level widgets and returns the first visible viewer, or
    // null. The visibility check matters after a close, since a closed dialog can remain among the
    // top-level widgets while hidden.
    static SlideViewerDialog* openViewer()
    {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* viewer = qobject_cast<SlideViewerDialog*>(widget);
                viewer && viewer->isVisible())
                return viewer;
        return nullptr;
    }

    FilterElement* block;
    FilterGroupElement* group;
    FilterElement* inner;
};

// A slide edited in preview has no builder scene, so the scene commands have nothing to work on.
// They are triggered through their actions, and none may change the slide, alter the selection or
// open a dialog.
TEST_F(MainWindowEditingTest, SceneCommandsDoNothingInSlidePreview)
{
    SlideElement* slide = project.project()->createSlide("S");
    slide->createPanel("P", panels->getFactory("Box"));
    window.set_preview(true);
    window.setEditingElement(slide);
    ASSERT_EQ(window.getCurrentScene(), nullptr);
    const int panelsBefore = slide->getPanels().size();
    for (const char* name :
         {"actionSelectAll", "actionDelete", "actionAddInputPin", "actionAddOutputPin",
          "actionCopy", "actionCut", "actionPaste", "actionPasteInPlace"})
        action(name)->trigger();
    EXPECT_EQ(slide->getPanels().size(), panelsBefore);
    // With no scene to select in, the selection consists of the edited element itself, here the
    // slide.
    EXPECT_EQ(selected(), QSet<ElementBase*>{slide});
    EXPECT_TRUE(presenter.presented().empty());
}

// With no selection the slot falls back to the group being edited. The first pin gets the plain
// name "in"; that name is then taken, so the second call yields "in2".
TEST_F(MainWindowEditingTest, AddInputPinWithNothingSelectedExtendsTheEditedGroup)
{
    window.setEditingElement(group);
    window.onActionAddInputPinTriggered();
    window.onActionAddInputPinTriggered();
    ASSERT_EQ(group->getInputPins().size(), 2);
    EXPECT_EQ(group->getInputPins()[0]->getElementName(), "in");
    EXPECT_EQ(group->getInputPins()[1]->getElementName(), "in2");
}

TEST_F(MainWindowEditingTest, SharingTakesTheNextFreeNameAndGreysTheAction)
{
    window.setEditingElement(project.project());
    // The same block name in another flow makes both output pins ask for the shared name
    // "Filter1:out", which is what forces the numbering.
    FilterElement* twin = project.add(project.otherFlow(), "Filter1");
    for (FilterElement* source : {block, twin})
    {
        select({source->getOutputPin("out")});
        EXPECT_TRUE(window.get_selectionFlags()->get_sharable());
        window.onActionSharingPinTriggered();
        // The flag must drop as soon as the pin is shared, without a new selection, because the
        // same pin is still selected.
        EXPECT_FALSE(window.get_selectionFlags()->get_sharable());
    }
    QStringList names;
    for (SharedOutputPinElement* pin : project.project()->getSharedPins())
        names << pin->getElementName();
    // The block's pin comes first and keeps "Filter1:out"; the twin's pin finds it taken and
    // receives the suffix 2.
    EXPECT_EQ(names, (QStringList{"Filter1:out", "Filter1:out2"}));
}

// An output pin may feed several exported pins, so two calls give two and the flag stays set. An
// input pin accepts a single export, after which the flag is cleared.
TEST_F(MainWindowEditingTest, ExportingOutputsTwiceAndInputsOnce)
{
    window.setEditingElement(group);
    select({inner->getOutputPin("out")});
    window.onActionExportingPinTriggered();
    window.onActionExportingPinTriggered();
    EXPECT_EQ(group->getOutputPins().size(), 2);
    EXPECT_TRUE(window.get_selectionFlags()->get_exportable());

    select({inner->getInputPin("in")});
    EXPECT_TRUE(window.get_selectionFlags()->get_exportable());
    window.onActionExportingPinTriggered();
    EXPECT_FALSE(window.get_selectionFlags()->get_exportable());
    // Calling the slot directly bypasses the state of its action, so this shows that the slot
    // itself refuses a second export: the group still has one input pin.
    window.onActionExportingPinTriggered();
    EXPECT_EQ(group->getInputPins().size(), 1);
}

TEST_F(MainWindowEditingTest, GroupsOpenCloseAndConvertFromTheSelection)
{
    window.setEditingElement(project.project());
    select({group});
    window.onActionEditGroupTriggered();
    EXPECT_EQ(window.getEditingElement(), group);
    window.onActionCloseGroupTriggered();
    EXPECT_EQ(window.getEditingElement(), project.project());
    // Closing a group selects it in its parent. The conversion below relies on this and makes no
    // selection of its own.
    EXPECT_EQ(selected(), QSet<ElementBase*>{group});

    window.onActionConvertToEmbeddableGroup();
    ASSERT_EQ(project.flow()->getGroups().size(), 1);
    // The group is fetched again from the flow after the conversion, and the test no longer uses
    // the pointer held in the fixture.
    FilterGroupElement* converted = project.flow()->getGroups().first();
    EXPECT_TRUE(converted->isEmbeddable());
    EXPECT_TRUE(presenter.presented().empty());

    select({converted});
    window.onActionConvertToEmbeddableGroup();
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Converting to custom sensor flow");
    EXPECT_EQ(presenter.presented()[0].text,
              "Unable to convert the group to custom sensor flow: Illegal state: The group 'G' is "
              "already a custom sensor flow");
}

TEST_F(MainWindowEditingTest, TheSlideshowAsksForASlideAndFollowsItsWindow)
{
    QAction* slideshow = action("actionSlideViewer");
    // The answer is set first because the question is asked and answered inside trigger().
    presenter.answerButton(QMessageBox::Cancel);
    slideshow->trigger();
    EXPECT_FALSE(window.get_viewer());
    // Triggering a checkable action toggles it, so a refused slideshow has to bring the check mark
    // back in line with the viewer property.
    EXPECT_FALSE(slideshow->isChecked());
    EXPECT_TRUE(project.project()->getSlides().isEmpty());
    EXPECT_EQ(openViewer(), nullptr);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Slideshow unexisting");
    EXPECT_EQ(presenter.presented()[0].text,
              "Your project does not contain any slide, do you want to create one?");
    QStringList buttons = presenter.presented()[0].buttons; // in the style's order
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{"&Yes", "Cancel"}));

    presenter.answerButton(QMessageBox::Yes);
    slideshow->trigger();
    ASSERT_EQ(project.project()->getSlides().size(), 1);
    EXPECT_EQ(project.project()->getSlide(0)->getElementName(), "Slide");
    SlideViewerDialog* shown = openViewer();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
    EXPECT_TRUE(slideshow->isChecked());

    // Closing the dialog itself, not the action, must also reset the property and the check mark;
    // otherwise the next trigger would switch the slideshow off instead of opening it.
    shown->close();
    EXPECT_FALSE(window.get_viewer());
    EXPECT_FALSE(slideshow->isChecked());
    slideshow->trigger();
    SlideViewerDialog* again = openViewer();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->isVisible());
}

TEST_F(MainWindowEditingTest, PasteableFollowsTheClipboard)
{
    auto* snippet = new QMimeData;
    snippet->setData(MimeDataHelper::MimeType::xmlSnippet, "<snippet/>");
    // The clipboard takes ownership of the mime data, so the test must not delete it.
    QGuiApplication::clipboard()->setMimeData(snippet);
    EXPECT_TRUE(window.get_pasteable());
    QGuiApplication::clipboard()->setText("plain");
    EXPECT_FALSE(window.get_pasteable());
}

TEST_F(MainWindowEditingTest, FailuresShowTheCommandsBox)
{
    window.setEditingElement(project.project());
    window.setCurrentFilterContainer(project.flow());
    FilterElement* other = project.add(project.otherFlow(), "Other");
    // The two blocks live in different flows, which is the condition the grouping command refuses.
    select({block, other});
    window.onActionGroupTriggered();
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Grouping blocks");
    EXPECT_EQ(
        presenter.presented()[0].text,
        "Illegal state: Cannot group the block 'Other' because it isn't from same flow/group");

    presenter.clear();
    select({block});
    presenter.answerText("a::b");
    window.onActionRenameTriggered();
    // The first entry is the prompt that received "a::b", the second is the box reporting the
    // failure. The block keeps its name.
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].title, "Rename");
    EXPECT_EQ(block->getElementName(), "Filter1");
}

TEST_F(MainWindowEditingTest, GenerateCodeAsksForAFolderAndReportsFailures)
{
    window.setEditingElement(project.project());
    EmbeddableGroupElement* flow = project.flow()->createEmbeddableGroup("Fusion");
    select({flow});
    // No folder chosen: nothing more.
    window.onActionGenerateCode();
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title,
              "Select an output directory for generated source files");

    // A flow without an output cannot be generated; nothing is written.
    presenter.clear();
    QTemporaryDir folder;
    // The answer names a subfolder that the test has not created, inside a temporary directory
    // that is removed at the end of the test.
    presenter.answerFile(folder.path() + "/out");
    window.onActionGenerateCode();
    // Entry 0 is the folder dialog and entry 1 the error, so the index checked below depends on
    // the presenter having been cleared.
    ASSERT_EQ(presenter.presented().size(), 2u);
    EXPECT_EQ(presenter.presented()[1].title, "Code generation error");
    EXPECT_TRUE(
        presenter.presented()[1].text.startsWith("Unable to generate the code of the group: "))
        << presenter.presented()[1].text.toStdString();
    EXPECT_FALSE(QFileInfo::exists(folder.path() + "/out/fusion.inc"));
}

} // namespace
} // namespace Bench

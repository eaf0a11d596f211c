// Slide elements in a real project: their properties, renaming, the style
// sheet id rule, the style cascade from the project through the slide to its
// enabled panels, the scripts, and the slide show order.
#include "PanelTestSupport.h"

#include "QtUtil/CssProperty.h"

#include <Poco/Exception.h>

namespace Bench
{
namespace
{

using Testing::EventRecorder;
using Testing::failureOf;
using Log = std::vector<std::string>;

// Checks the slide of the PanelProject fixture through its properties, its events and the project
// that holds it. Values go in with setProperty() and are read back as strings, or through the
// style sheet and script objects behind the properties. Style sheets are passed down: each level
// joins its inherited default and its own sheet with a line break and hands the result to the
// level below. Event recorders are attached after the set-up, or cleared, so that their logs show
// only the change under test.
class SlideElementTest : public Testing::PanelProject
{
protected:
    std::string value(const char* name) const { return slide->getPropertyValue(name); }
};

TEST_F(SlideElementTest, ANewSlideIsNamedSizedAndHoldsItselfAsSelf)
{
    EXPECT_EQ(value("title"), "Intro");
    EXPECT_EQ(value("width"), "1024");
    EXPECT_EQ(value("height"), "768");
    QStringList names;
    for (const PropertyElement* property : slide->getProperties())
        names << property->getElementName();
    // The order is part of the check, not just the set of names.
    EXPECT_EQ(names,
              (QStringList{"title", "width", "height", "Description", "StyleSheet", "StyleSheetID",
                           "Starting Script", "Ready Script", "Ending Script"}));
    EXPECT_TRUE(slide->isPanelSortable());
    EXPECT_EQ(slide->getIndex(), 0);

    const auto& elements = slide->scriptContext().getElements();
    // Asserted, because the lines below dereference the first element.
    ASSERT_EQ(elements.size(), 1u);
    EXPECT_EQ(elements.begin()->first, "self");
    EXPECT_EQ(elements.begin()->second.getObject(), slide);
    EXPECT_EQ(elements.begin()->second.getTypeName(), "Bench::SlideElement *");
}

TEST_F(SlideElementTest, RenamingKeepsTheTitleAndRefusesTakenNames)
{
    // Created first, so the name Outro is already taken when the rename below asks for it.
    project->createSlide("Outro");
    EventRecorder events(slide);
    slide->setElementName("Welcome");
    EXPECT_EQ(slide->getElementName(), "Welcome");
    // The title took the slide's name at creation and is a value of its own from then on.
    EXPECT_EQ(value("title"), "Intro");
    EXPECT_EQ(events.log, (Log{"Rename(Welcome)"}));

    // Cleared so that the last check proves the refused renames silent.
    events.log.clear();
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { slide->setElementName("Outro"); }),
              "Already existing slide 'Outro'");
    EXPECT_THROW(slide->setElementName(""), Poco::IllegalStateException);
    EXPECT_EQ(slide->getElementName(), "Welcome");
    EXPECT_TRUE(events.log.empty());
}

TEST_F(SlideElementTest, StyleSheetIdMustBeACssIdentifier)
{
    for (const char* accepted : {"", "dark-slide", "_2"})
    {
        slide->setProperty("StyleSheetID", accepted);
        EXPECT_EQ(value("StyleSheetID"), accepted);
    }
    // A known value to fall back on: each refused id must leave it in place.
    slide->setProperty("StyleSheetID", "kept");
    // A space, a dot (which starts a class selector in CSS) and a letter outside ASCII.
    for (const std::string refused : {"two words", "a.b", "é"})
    {
        EXPECT_EQ(failureOf<Poco::InvalidArgumentException>(
                      [&] { slide->setProperty("StyleSheetID", refused); }),
                  "id " + refused + " is not a valid css id");
        EXPECT_EQ(value("StyleSheetID"), "kept");
    }
}

TEST_F(SlideElementTest, TheStyleSheetCascadesToTheEnabledPanels)
{
    PanelElement* shown = slide->createPanel("shown", label);
    PanelElement* hidden = slide->createPanel("hidden", label);
    // Only this panel is enabled when the style sheet changes; the other one is enabled at the
    // end.
    shown->enable();
    EventRecorder events(slide);

    slide->setProperty("StyleSheet", "QLabel { font: bold; }");
    // What the slide inherits from the project. With D for this text, the slide passes on D, a
    // line break and its own rule.
    const std::string slideDefault = slide->getStyleSheetProperty().getDefaultStyleSheet();
    EXPECT_EQ(slide->getDefaultStyleSheet(), slideDefault + "\nQLabel { font: bold; }");
    const auto& panelStyle = property<QtUtil::CssProperty>(shown, "StyleSheet");
    EXPECT_EQ(panelStyle.getDefaultStyleSheet(), slide->getDefaultStyleSheet());
    // The panel has no sheet of its own, so joining adds nothing but the line break.
    EXPECT_EQ(panelStyle.getStyleSheet(), slide->getDefaultStyleSheet() + "\n");
    // One event for the slide, although the change also reached a panel.
    EXPECT_EQ(events.log, (Log{"ChangeStyleSheet(Intro)"}));

    // The project's style sheet reaches the slide, and through it the panel.
    project->setProperty("StyleSheet", "QWidget { margin: 1px; }");
    EXPECT_EQ(slide->getStyleSheetProperty().getDefaultStyleSheet(),
              project->getDefaultStyleSheet() + "\nQWidget { margin: 1px; }");
    // panelStyle is a reference to the live property, so it shows the new default without being
    // fetched again.
    EXPECT_EQ(panelStyle.getDefaultStyleSheet(), slide->getDefaultStyleSheet());

    // A panel enabled later takes the slide's style sheet too.
    hidden->enable();
    EXPECT_EQ(property<QtUtil::CssProperty>(hidden, "StyleSheet").getDefaultStyleSheet(),
              slide->getDefaultStyleSheet());
}

TEST_F(SlideElementTest, EnablingAPanelInstallsItsPluginsStyleSheetInTheProject)
{
    EXPECT_EQ(project->getDefaultStyleSheet(), Project::StyleSheetHeader);
    slide->createPanel("shown", label)->enable();
    // The plug-in's sheet follows the header, with a line break on either side.
    EXPECT_EQ(project->getDefaultStyleSheet(),
              std::string(Project::StyleSheetHeader) + "\nQLabel { color: white; }\n");
    // The project's own sheet is empty here, which leaves just the joining line break at the end.
    EXPECT_EQ(slide->getStyleSheetProperty().getDefaultStyleSheet(),
              project->getDefaultStyleSheet() + "\n");
}

TEST_F(SlideElementTest, TheThreeScriptsAreParsedAsLua)
{
    // Pairs a property name with the getter that must return its parsed script.
    struct Case
    {
        const char* property;
        const Util::Scripting::ScriptFunction& (SlideElement::*function)() const;
    };
    const Case cases[] = {{"Starting Script", &SlideElement::getStartingScript},
                          {"Ready Script", &SlideElement::getReadyScript},
                          {"Ending Script", &SlideElement::getEndingScript}};
    for (const Case& c : cases)
    {
        // The property name is part of the body, so a script stored under the wrong property would
        // show.
        const std::string body = std::string("print('") + c.property + "')";
        slide->setProperty(c.property, body);
        const Util::Scripting::ScriptFunction& function = (slide->*c.function)();
        EXPECT_EQ(function.body(), body) << c.property;
        EXPECT_EQ(function.languageName(), "lua") << c.property;
    }
    // Asked again after the other two were set: they must not have replaced the first.
    EXPECT_EQ(slide->getStartingScript().body(), "print('Starting Script')");
}

TEST_F(SlideElementTest, TheProjectKeepsTheSlideShowInOrder)
{
    SlideElement* second = project->createSlide("Second");
    SlideElement* third = project->createSlide("Third");
    EXPECT_EQ(failureOf<Poco::ExistsException>([&] { project->createSlide("Second"); }),
              "Already existing slide 'Second'");
    // A slide looked up by index appears in the message as # and the number.
    EXPECT_EQ(failureOf<Poco::NotFoundException>([&] { project->getSlide(-1); }),
              "The slide '#-1' doesn't exist");
    EXPECT_EQ(project->getSlide(2), third);
    EXPECT_EQ(project->getSlide("Second"), second);

    EventRecorder events(slide);
    // The slide moves from 0 to 2. Repeating 2 changes nothing, and 3 is beyond the last index of
    // three slides, so a single event is logged.
    slide->setIndex(2);
    slide->setIndex(2);
    slide->setIndex(3);
    EXPECT_EQ(project->getSlides(), (Project::Slides{second, third, slide}));
    EXPECT_EQ(events.log, (Log{"ChangeIndex(Intro, was 0)"}));

    project->removeSlide(second);
    // The slide stood at 2; with the first one gone it moves up to 1.
    EXPECT_EQ(slide->getIndex(), 1);
}

TEST_F(SlideElementTest, RemovingASlideDestroysItsPanelsFirst)
{
    slide->createPanel("a", label)->enable();
    // Never enabled, so it is destroyed without a Disabling event.
    slide->createPanel("b", box);
    // Watches the project, since the slide itself does not survive the removal.
    EventRecorder events(project.get());
    project->removeSlide(slide);
    EXPECT_TRUE(project->getSlides().isEmpty());
    // The panels go in their order on the slide, and the slide goes last.
    EXPECT_EQ(events.log, (Log{"Destroy(value)", "Disabling(a)", "Destroy(a)", "Destroy(b)",
                               "Destroy(Intro)"}));
}

} // namespace
} // namespace Bench

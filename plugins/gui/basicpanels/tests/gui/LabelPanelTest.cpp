// The Label panel fed with texts through a real engine link: what it shows,
// when its views update, the default text, and the links in its text, which
// only reach the desktop for web and mail.
#include "Bench/Testing/PanelTestProject.h"

#include "Bench/LabelWidget.h"
#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/Testing/BasicPanelsSupport.h"
#include "Bench/Testing/TestPanel.h"
#include "Bench/Testing/UrlRecorder.h"
#include "Bench/WidgetPanelView.h"

#include <QDesktopServices>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;
using Names = std::vector<std::string>;

// Links a text source straight to the Label panel's input pin and reads the result from the QLabel
// inside its widget view. send() hands over one text and ticks the panel, which is when the text
// is shown; a test that calls source.send() alone leaves the text waiting. The label belongs to
// the view, and the view and source are destroyed before the project that holds the panel.
class LabelPanelTest : public ::testing::Test
{
protected:
    LabelPanelTest()
    {
        project.loadPanels("BasicPanels", "3.6.0-dev1");
        panel = project.addPanel("Label", "label");
        PanelTestProject::holdTimer(panel);
        source.out.addTarget(panel->getInternal()->getInputPin("inString"));
        view.reset(panel->getInternalPanel()->createWidgetView());
        view->update(PanelBase::AllChanged);
        label = dynamic_cast<LabelWidget*>(view->getWidget());
    }

    void send(const std::string& text)
    {
        source.send(text);
        PanelTestProject::tick(panel);
    }

    PanelTestProject project{"LabelPanelTest"};
    PanelElement* panel = nullptr;
    Testing::TextSource source;
    std::unique_ptr<WidgetPanelView> view;
    LabelWidget* label = nullptr;
};

TEST_F(LabelPanelTest, ShowsEachNewTextOnceAndTheDefaultWhenSet)
{
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "");
    Names log;
    // A second view of the same panel that only logs, so updates can be counted apart from what
    // the label shows.
    Testing::RecordingView recorder(panel->getInternalPanel(), log);
    struct Case
    {
        const char* text;
        bool updated;
    };
    // Sending the same text again updates nothing. The empty text counts as a text like the
    // others: it replaces "first" with one update, and its repeat gives none.
    const Case cases[] = {
        {"first", true}, {"first", false}, {"", true}, {"", false}, {"second", true},
    };
    for (const Case& c : cases)
    {
        log.clear();
        send(c.text);
        EXPECT_EQ(label->text(), c.text);
        EXPECT_EQ(!log.empty(), c.updated) << c.text;
    }
    // Nothing new: the label keeps its text.
    PanelTestProject::tick(panel);
    EXPECT_EQ(label->text(), "second");

    PanelTestProject::setProperty(panel, "DefaultText", "waiting");
    // No tick lies between the setting and this check: the default replaces "second" at once, and
    // the next text replaces it in turn.
    EXPECT_EQ(label->text(), "waiting");
    send("third");
    EXPECT_EQ(label->text(), "third");
    EXPECT_EQ(PanelTestProject::property(panel, "DefaultText"), "waiting");
}

// The text has arrived but not been ticked when the default is set. Were it kept, the tick would
// put "stale" over the newer default.
TEST_F(LabelPanelTest, ATextSetOutsideATickDropsTheWaitingText)
{
    source.send("stale");
    PanelTestProject::setProperty(panel, "DefaultText", "default");
    PanelTestProject::tick(panel);
    EXPECT_EQ(label->text(), "default");
}

TEST_F(LabelPanelTest, LinksOpenOnlyForWebAndMail)
{
    // URL handlers apply to the whole process. These divert the three schemes to the recorder, so
    // a link that gets through is noted instead of opening an application.
    Testing::UrlRecorder recorder;
    for (const char* scheme : {"https", "file", "myapp"})
        QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    send("<a href=\"file:///etc/passwd\">file</a> <a href=\"myapp://x\">app</a> "
         "<a href=\"https://example.org/\">web</a>");
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::TextSelectableByMouse));
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::LinksAccessibleByMouse));
    EXPECT_TRUE(label->textInteractionFlags().testFlag(Qt::LinksAccessibleByKeyboard));
    // With this on, QLabel would open links by itself, and no check of the scheme could step in.
    EXPECT_FALSE(label->openExternalLinks());
    // Emitting the signal stands in for a click, so the test needs no mouse position over the
    // rendered link.
    for (const char* link : {"file:///etc/passwd", "myapp://x", "https://example.org/"})
        emit label->linkActivated(link);
    ASSERT_EQ(recorder.opened.size(), 1);
    EXPECT_EQ(recorder.opened.front(), QUrl("https://example.org/"));
    for (const char* scheme : {"https", "file", "myapp"})
        QDesktopServices::unsetUrlHandler(scheme);
}

} // namespace
} // namespace Bench

// The Html panel loaded from its plug-in: its style sheet, an empty
// transparent box, rich and plain text, links under the panels' link rule,
// selectable read-only text, size, and a screenshot on a slide.
#include "Bench/Testing/PanelTestProject.h"
#include "Bench/Testing/UrlRecorder.h"

#include "Bench/PanelBase.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/SlideElement.h"
#include "Bench/SlideViewerScene.h"
#include "Bench/WidgetPanelView.h"

#include "Weft/Core/PropertyBag.h"

#include <QDesktopServices>
#include <QDir>
#include <QPainter>
#include <QScrollBar>
#include <QTextBrowser>
#include <QUrl>
#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Bench
{
namespace
{

using Testing::PanelTestProject;

// Puts one Html panel on a slide of a test project and drives a view made by hand. Each test gets
// a new fixture, so no text, size or recorded link carries over.
class HtmlPanelTest : public ::testing::Test
{
protected:
    HtmlPanelTest()
    {
        plugin = project.loadPanels("DecorationPanels", "3.6.0-dev1");
        element = project.addPanel("Html", "h", project.slide());
        panel = element->getInternalPanel();
        view.reset(panel->createWidgetView());
        // This view stands outside any scene, so the plug-in's sheet is applied here by hand.
        view->getWidget()->setStyleSheet(QString::fromStdString(plugin->getDefaultStylesheet()));
        view->update(PanelBase::AllChanged);
        browser = view->getWidget()->findChild<QTextBrowser*>();
        // Qt hands links of these schemes to the recorder, so no browser or mail program starts
        // during the tests.
        for (const char* scheme : Schemes)
            QDesktopServices::setUrlHandler(scheme, &recorder, "open");
    }
    ~HtmlPanelTest() override
    {
        // Runs before the members are destroyed, so no handler is left pointing to a dead
        // recorder.
        for (const char* scheme : Schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }

    // The tests read the browser right after this without calling update, so they also check that
    // a property change reaches the view.
    void setText(const std::string& text) { panel->properties().get("Text").deSerialize(text); }

    static constexpr const char* Schemes[] = {"http", "https", "mailto", "file"};
    PanelTestProject project{"HtmlPanelTest"};
    PanelPluginElement* plugin = nullptr;
    PanelElement* element = nullptr;
    PanelBase* panel = nullptr;
    // Declared after the project and so destroyed before it, while the panel it shows still
    // exists.
    std::unique_ptr<WidgetPanelView> view;
    QTextBrowser* browser = nullptr;
    Testing::UrlRecorder recorder;
};

TEST_F(HtmlPanelTest, DefaultStyleSheet)
{
    const std::string& sheet = plugin->getDefaultStylesheet();
    // The sheet's lines are parted by a carriage return alone, which the searched texts below rely
    // on.
    EXPECT_EQ(sheet.find('\n'), std::string::npos);
    EXPECT_NE(sheet.find("/* DECORATION PLUGIN STYLESHEET */\r"), std::string::npos);
    EXPECT_NE(sheet.find("Bench--HtmlWidget QTextBrowser\r{\r\tbackground-color:transparent;\r"),
              std::string::npos);
    // A Qt style sheet writes the :: of a class name as --, so this name is what makes the
    // Bench--HtmlWidget rule match.
    EXPECT_STREQ(view->getWidget()->metaObject()->className(), "Bench::HtmlWidget");
}

TEST_F(HtmlPanelTest, NewPanelIsAnEmptyTransparentReadOnlyBox)
{
    ASSERT_TRUE(browser);
    view->getWidget()->ensurePolished(); // the sheet's qproperty- rules apply now
    EXPECT_EQ(panel->properties().get("Text").serialize(), "");
    EXPECT_TRUE(browser->toPlainText().isEmpty());
    EXPECT_TRUE(browser->isReadOnly());
    EXPECT_EQ(browser->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(browser->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_TRUE(browser->textInteractionFlags() & Qt::TextSelectableByMouse);
    EXPECT_FALSE(browser->textInteractionFlags() & Qt::TextEditable);
    QImage shot(view->getWidget()->size(), QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    // With DrawChildren alone the widget's own background is left out, so a middle pixel of alpha
    // 0 shows that the browser painted none.
    view->getWidget()->render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
    EXPECT_EQ(qAlpha(shot.pixel(shot.width() / 2, shot.height() / 2)), 0);
}

TEST_F(HtmlPanelTest, RichAndPlainText)
{
    setText("<h3>Title</h3><p>Some <b>bold</b> words</p>");
    EXPECT_EQ(browser->toPlainText(), "Title\nSome bold words");
    // No tag is complete here, so Qt takes the text as plain and shows it unchanged.
    setText("a < b and <not a tag");
    EXPECT_EQ(browser->toPlainText(), "a < b and <not a tag");
}

TEST_F(HtmlPanelTest, LinksFollowThePanelsLinkRule)
{
    // Emitting the signal stands in for a click. The file scheme has a handler too, so a file link
    // that got through would be recorded as a third entry.
    for (const char* link :
         {"https://example.org/", "mailto:someone@example.org", "file:///etc/passwd"})
        emit browser->anchorClicked(QUrl(link));
    ASSERT_EQ(recorder.opened.size(), 2);
    EXPECT_EQ(recorder.opened[0].toString(), "https://example.org/");
    EXPECT_EQ(recorder.opened[1].toString(), "mailto:someone@example.org");
    EXPECT_FALSE(browser->openExternalLinks());
    EXPECT_FALSE(browser->openLinks());
}

TEST_F(HtmlPanelTest, WidthAndHeightResizeWidgetAndBrowser)
{
    element->setSize(QSize(240, 90));
    view->update(PanelBase::AllChanged);
    EXPECT_EQ(view->getWidget()->size(), QSize(240, 90));
    // No layout ties the browser to the widget, so its size is checked separately.
    EXPECT_EQ(browser->size(), QSize(240, 90));
}

TEST_F(HtmlPanelTest, ScreenshotOnASlide)
{
    // The box covers x 10 to 309 and y 10 to 129, so the pixel (300, 125) read at the end lies
    // inside it, near the corner and clear of the text.
    element->setPosition(QPoint(10, 10));
    element->setSize(QSize(300, 120));
    setText("<h3 style='color:#1f5f9f'>Line 2 status</h3><p>Temperature <b>21.5 &deg;C</b>, "
            "see <a href='https://example.org/report'>the report</a>.</p>");
    SlideViewerScene scene;
    scene.showSlide(project.slide());
    QImage shot(320, 140, QImage::Format_ARGB32);
    shot.fill(QColor(235, 238, 242));
    {
        // The block ends the painter before the image is saved and read.
        QPainter painter(&shot);
        scene.render(&painter, QRectF(shot.rect()), QRectF(0, 0, 320, 140));
    }
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(shot.save(QString(SCREENSHOT_FOLDER) + "/html-panel.png"));
    // The slide shows through the transparent box.
    EXPECT_EQ(shot.pixel(300, 125), QColor(235, 238, 242).rgb());
}

} // namespace
} // namespace Bench

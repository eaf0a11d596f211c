// The help dock, installed in a main window: which page it shows for the
// selection, the current property and the project, when it rebuilds, its
// titles and icons, and its answer to the window's help request.
#include "Weft/Core/FilterManager.h"

#include "Bench/HelpDock.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/PluginDockInstaller.h"
#include "Bench/PropertyElement.h"
#include "Bench/SelectionSynchronizer.h"
#include "Bench/Testing/DockTestWindow.h"
#include "Bench/Testing/Eventually.h"
#include "Bench/Testing/PinTestProject.h"
#include "Bench/Testing/QtPrinters.h"

#include <Poco/Exception.h>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>
#include <QTextEdit>
#include <gtest/gtest.h>

namespace Bench
{
namespace
{

// Help document of the test plug-in, with an entry for the one block type used here. CDATA and the
// escaped angle brackets keep the XML parser from reading tags inside the texts, so the dock
// receives the markup and the type name intact.
const char* const Help = "<help><filter name='FilterPinList'>"
                         "<brief>Passes its inputs on</brief>"
                         "<detailed><![CDATA[One output per <i>input</i>.]]></detailed>"
                         "<keywords><keyword>pins</keyword><keyword>test</keyword></keywords>"
                         "<properties><property name='g' dynamicname='Gain'>"
                         "<datatype>Weft::Core::ValueProperty&lt;double&gt;</datatype>"
                         "<brief>Scale of the outputs</brief></property></properties>"
                         "</filter></help>";

// Expected title markup. The text is not escaped here, so cases with special characters pass it
// already escaped.
QString white(const QString& text)
{
    return "<font color=\"white\">" + text + "</font>";
}

// Installs a help dock in a test window over a project with the test plug-in. Members are
// destroyed in reverse order, so the installer goes before the window and the window before the
// project.
class HelpDockTest : public ::testing::Test
{
protected:
    HelpDockTest()
    {
        installer.install(new HelpDock(nullptr), Qt::LeftDockWidgetArea);
        // Looked up by object name; the pointer stays null if the installed dock can't be found
        // below the window.
        dock = window.window()->findChild<HelpDock*>("HelpDock");
    }

    // Returns the label's rich text, font tag included, not just the visible words.
    QString title() const { return dock->findChild<QLabel*>("titleWidget")->text(); }
    QTextEdit& text() const { return *dock->findChild<QTextEdit*>(); }
    // Goes through the window's selection instead of calling the dock, so the dock's reaction to a
    // change is tested too.
    void select(const QSet<ElementBase*>& elements)
    {
        window.selection().synchronizeSelection(elements, nullptr);
    }
    Project& project() const { return *pins.project(); }
    // Title expected for the default page, and for the project as long as no file name is set.
    QString defaultTitle() const { return white("New project"); }

    Testing::PinTestProject pins{"HelpDockTest", Help};
    Testing::DockTestWindow window;
    PluginDockInstaller installer;
    HelpDock* dock = nullptr;
};

// Only a selection of exactly one block gets that block's page; two blocks or none give the
// default page.
TEST_F(HelpDockTest, TheSelectionChoosesThePage)
{
    FilterElement* a = pins.add(pins.flow(), "a");
    FilterElement* b = pins.add(pins.flow(), "b");
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(window.selection().getAttachements().contains(dock));

    select({a, b});
    EXPECT_EQ(title(), defaultTitle());
    select({a});
    EXPECT_EQ(title(), white("PinList (PinTest-1.0.0)"));
    EXPECT_TRUE(text().toPlainText().contains("Passes its inputs on"));
    // The type in the help document is a ValueProperty of double, which the page shortens to
    // "double".
    EXPECT_TRUE(text().toPlainText().contains("Gain (double): Scale of the outputs"));
    select({});
    EXPECT_EQ(title(), defaultTitle());
}

TEST_F(HelpDockTest, ABlockIsBuiltOnceTheProjectEveryTime)
{
    FilterElement* a = pins.add(pins.flow(), "a");
    select({a});
    // The marker replaces the page text, so it survives only if the dock does not build the page
    // again.
    text().setPlainText("marker");
    select({a});
    EXPECT_EQ(text().toPlainText(), "marker");

    dock->showHelp(&project());
    text().setPlainText("marker");
    dock->showHelp(&project());
    // Showing the project again rewrites the page even though it is already shown, so the marker
    // is gone.
    EXPECT_NE(text().toPlainText(), "marker");
}

TEST_F(HelpDockTest, DeletingTheShownBlockShowsTheDefaultPage)
{
    FilterElement* a = pins.add(pins.flow(), "a");
    select({a});
    pins.flow()->removeFilter(a);
    // No events are processed after the removal, so the dock must have changed its page by the
    // time removeFilter returns.
    EXPECT_EQ(title(), defaultTitle());
}

// The block is named "a<b>", but its title shows type and plug-in, the same as for its factory.
// Escaping is checked with the names of a flow and of a file, which do appear in titles.
TEST_F(HelpDockTest, TitlesNameTheTypeAndPluginAndAreEscaped)
{
    FilterElement* block = pins.add(pins.flow(), "a<b>");
    const std::vector<std::pair<ElementBase*, QString>> cases = {
        {block, "PinList (PinTest-1.0.0)"},
        {pins.factory("FilterPinList"), "PinList (PinTest-1.0.0)"},
        {pins.plugin(), "PinTest"},
        {pins.flow(), "Main"},
        {&project(), "New project"},
    };
    for (const auto& c : cases)
    {
        dock->showHelp(c.first);
        EXPECT_EQ(title(), white(c.second)) << c.second.toStdString();
    }
    pins.flow()->setElementName("Flow & <co>");
    dock->showHelp(pins.flow());
    EXPECT_EQ(title(), white("Flow &amp; &lt;co&gt;"));
    project().setFileName("mine & yours.flow");
    dock->showHelp(&project());
    EXPECT_EQ(title(), white("mine &amp; yours.flow"));
}

// The dock keeps its width whatever the length of the title it shows.
TEST_F(HelpDockTest, ALongTitleDoesNotWidenTheDock)
{
    // The window has to be visible for the layout to give the dock a real width to compare.
    window.window()->show();
    QWidget* content = dock->widget();
    dock->showHelp(pins.flow());
    QCoreApplication::processEvents();
    const int narrow = content->minimumSizeHint().width();
    const int width = dock->width();
    pins.flow()->setElementName(QString(40, 'W') + " " + QString(60, 'M'));
    // The flow is already shown, and showing the same element again would keep the old page. Going
    // through the project first makes the dock build the flow's page with the new name.
    dock->showHelp(&project());
    dock->showHelp(pins.flow());
    QCoreApplication::processEvents();
    // Without this check the width comparisons would also pass if the long title never arrived.
    ASSERT_TRUE(title().contains("WWWW"));
    EXPECT_EQ(content->minimumSizeHint().width(), narrow);
    EXPECT_EQ(dock->width(), width);
}

// An empty title and an empty description each fall back to a fixed text.
TEST_F(HelpDockTest, TheDefaultPageOfAnEmptyProject)
{
    project().setProperty("Title", "");
    project().setProperty("Description", "");
    dock->showDefaultHelp();
    EXPECT_EQ(title(), defaultTitle());
    EXPECT_EQ(text().toPlainText(), "This is the default project description. You can change it "
                                    "in the properties of your project.");

    project().setProperty("Title", "Bench <b>run</b>");
    project().setProperty("Description", "<p>Our <i>flows</i></p>");
    dock->showDefaultHelp();
    // The project's Title property is taken as HTML, so its tags stay, unlike the file name, which
    // is escaped.
    EXPECT_EQ(title(), white("Bench <b>run</b>"));
    EXPECT_EQ(text().toPlainText(), "Our flows");
}

// A current property gets a page of its own, and clearing it brings back the default page, as no
// block is selected here.
TEST_F(HelpDockTest, TheCurrentPropertyThenNone)
{
    FilterElement* a = pins.add(pins.flow(), "a");
    PropertyElement* gain = a->tryGetProperty("Gain");
    ASSERT_NE(gain, nullptr);
    window.setCurrentProperty(gain);
    EXPECT_EQ(title(), white("Gain"));
    window.setCurrentProperty(nullptr);
    EXPECT_EQ(title(), defaultTitle());
}

// Only a project exists in this test, so the constructor must throw instead of building a dock
// that has no window.
TEST(HelpDockWindowTest, ADockNeedsTheMainWindow)
{
    Testing::TestProject project("HelpDockWindowTest");
    try
    {
        HelpDock dock(nullptr);
        FAIL() << "built without a main window";
    }
    catch (const Poco::RuntimeException& e)
    {
        EXPECT_EQ(e.message(), "Unexisting MainWindow");
    }
}

// The larger side is brought down to 20 and the other follows: 30 by 12 becomes 20 by 8. Smaller
// pictures are not enlarged, so 8 by 12 stays as it is, and a null pixmap stays null.
TEST(HelpDockIconTest, IconsFitTwentyByTwentyKeepingTheirAspect)
{
    const std::vector<std::pair<QSize, QSize>> cases = {
        {{40, 10}, {20, 5}}, {{10, 40}, {5, 20}}, {{64, 64}, {20, 20}},
        {{8, 12}, {8, 12}},  {{30, 12}, {20, 8}},
    };
    for (const auto& c : cases)
    {
        QPixmap picture(c.first);
        picture.fill(Qt::red);
        EXPECT_EQ(HelpDock::fitIcon(picture).size(), c.second);
    }
    EXPECT_TRUE(HelpDock::fitIcon(QPixmap()).isNull());
}

// Keeps the dock's style sheet at every change.
class StyleRecorder : public QObject
{
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::StyleChange)
            sheets.append(static_cast<QWidget*>(watched)->styleSheet());
        // False lets the event go on to the dock, so recording does not disturb the style change.
        return false;
    }

    QStringList sheets;
};

TEST_F(HelpDockTest, AHelpRequestShowsTheDockAndBlinksItsTitleThreeTimes)
{
    // Read before the request, since the sheet changes while the title blinks.
    const QString base = dock->styleSheet();
    dock->hide();
    StyleRecorder recorder;
    dock->installEventFilter(&recorder);
    window.triggerHelp();
    EXPECT_FALSE(dock->isHidden());
    // The blinking goes on after triggerHelp returns, so events are processed on each try until
    // six changes are recorded.
    ASSERT_TRUE(Testing::eventually(
        [&]
        {
            QCoreApplication::processEvents();
            return recorder.sheets.size() >= 6;
        }));
    // The wait ends at six or more; this rules out more.
    ASSERT_EQ(recorder.sheets.size(), 6);
    for (int step = 0; step < 6; ++step)
    {
        // Each blink is two changes: steps 0, 2 and 4 add a title rule behind the base sheet,
        // steps 1, 3 and 5 take it away again.
        EXPECT_EQ(recorder.sheets[step].startsWith(base + "QDockWidget::title"), step % 2 == 0)
            << step;
    }
    EXPECT_EQ(recorder.sheets.last(), base);
    EXPECT_EQ(dock->styleSheet(), base);
}

TEST_F(HelpDockTest, ClosingOnlyHides)
{
    // A QPointer turns null when its object is deleted, which tells a hidden dock from a destroyed
    // one.
    QPointer<HelpDock> kept(dock);
    dock->close();
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(kept.isNull());
}

// Checks only that the picture can be saved; its content is not compared with anything.
TEST_F(HelpDockTest, Screenshot)
{
    FilterElement* a = pins.add(pins.flow(), "Scale");
    // The colours of the page are made for the application's dark style.
    window.window()->setStyleSheet("QTextEdit, QWidget[QssDockHeader=\"true\"] { "
                                   "background-color: #2B2B2B; color: #BBBBBB; }");
    window.window()->resize(360, 420);
    window.window()->show();
    select({a});
    ASSERT_TRUE(QDir().mkpath(SCREENSHOT_FOLDER));
    EXPECT_TRUE(dock->grab().save(QString(SCREENSHOT_FOLDER) + "/help-dock.png"));
}

} // namespace
} // namespace Bench

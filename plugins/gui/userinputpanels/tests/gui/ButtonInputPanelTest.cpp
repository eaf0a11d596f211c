// The button input plug-in loaded as the application loads it, with the real
// Lua engine and binding modules: its manifest and style sheet, the new
// button, Label and size reaching the widget, a script that renames its own
// button, clicks during a running script, and the "Error" box of a refused
// run.
#include "Bench/Testing/AnsweringPresenter.h"
#include "Bench/Testing/LuaPlugin.h"
#include "Bench/Testing/PanelTestProject.h"
#include "Bench/Testing/RecordingScriptListener.h"
#include "Bench/Testing/ScriptPrints.h"

#include "Bench/ButtonInputPanel.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/Project.h"
#include "Bench/WidgetPanelView.h"

#include "Util/Scripting/ScriptEngine.h"
#include "Weft/Core/CommandProperty.h"
#include "Weft/Core/PropertyBag.h"

#include <Poco/AutoPtr.h>
#include <QPushButton>
#include <QTest>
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

// Loads the plug-in and the Lua binding, adds a button panel named b and builds its view, so each
// test starts with a live widget. The tests read results from three places: printed holds lines
// printed by scripts, listener their errors, and presenter the boxes shown.
class ButtonInputPanelTest : public ::testing::Test
{
protected:
    ButtonInputPanelTest() : printed(new Testing::ScriptPrints)
    {
        plugin = project.loadPanels("UserInputPanels", "3.6.0-dev1");
        Testing::loadLuaPlugin(*project.project(), LUA_PLUGIN_PATH);
        // The listener is set for the engine class and not for one project, so the destructor must
        // clear it before this fixture's member is gone.
        Util::Scripting::ScriptEngine::setListener(&listener);
        project.project()->attachLogChannel(printed.get());
        element = project.addPanel("ButtonInput", "b");
        panel = dynamic_cast<ButtonInputPanel*>(element->getInternalPanel());
        view.reset(panel->createWidgetView());
        view->update(PanelBase::AllChanged);
        button = view->getWidget()->findChild<QPushButton*>();
    }

    // Runs before the members are destroyed: callbacks into the fixture are removed while their
    // targets still exist.
    ~ButtonInputPanelTest() override
    {
        printed->onLine = nullptr;
        project.project()->detachLogChannel(printed.get());
        Util::Scripting::ScriptEngine::setListener(nullptr);
    }

    // Values go in as text, in the form deSerialize() reads, so numbers are passed as strings too.
    void set(const std::string& name, const std::string& value)
    {
        panel->properties().get(name).deSerialize(value);
    }

    // Declared first and so destroyed last: the view is gone before the project that holds its
    // panel.
    PanelTestProject project{"ButtonInputPanelTest"};
    Testing::RecordingScriptListener listener;
    Poco::AutoPtr<Testing::ScriptPrints> printed;
    PanelPluginElement* plugin = nullptr;
    PanelElement* element = nullptr;
    ButtonInputPanel* panel = nullptr;
    std::unique_ptr<WidgetPanelView> view;
    QPushButton* button = nullptr;
    Testing::AnsweringPresenter presenter;
};

TEST_F(ButtonInputPanelTest, PluginManifestTypeAndStyleSheet)
{
    // The whole manifest is compared, so an added or reordered line fails too.
    EXPECT_EQ(PanelTestProject::pluginManifest("UserInputPanels", "3.6.0-dev1"),
              "manifest.version: 1.0\n"
              "plugin.name: UserInputPanels\n"
              "plugin.version: 3.6.0-dev1\n"
              "bench.version: 3.6.0-dev1\n"
              "weft.version: 0.10.0\n");
    ASSERT_EQ(plugin->getFactories().size(), 1);
    EXPECT_EQ(plugin->getFactories()[0]->getElementName(), "ButtonInput");
    const std::string sheet = project.project()->getDefaultStyleSheet();
    // The sheet's lines end in a lone carriage return, which the searched texts have to repeat.
    EXPECT_NE(sheet.find("/* USER INPUT PLUGIN STYLESHEET */\r"), std::string::npos);
    EXPECT_NE(sheet.find("Bench--UserInputWidget QPushButton:pressed\r{\r"), std::string::npos);
    EXPECT_NE(sheet.find("\tbackground-color: qlineargradient(x1:0, y1:0, x2:0, y2:1,\r\t\tstop:0 "
                         "#717171, stop:0.6 #888888, stop:1 #616161);\r"),
              std::string::npos);
    // Style sheet selectors write :: as --, and a type selector also matches subclasses. The
    // Bench--UserInputWidget rule above therefore reaches this widget through its superclass name.
    EXPECT_STREQ(view->getWidget()->metaObject()->className(), "Bench::ButtonInputWidget");
    EXPECT_STREQ(view->getWidget()->metaObject()->superClass()->className(),
                 "Bench::UserInputWidget");
}

TEST_F(ButtonInputPanelTest, NewButtonIs100By24ReadsRunAndItsScriptDoesNothing)
{
    ASSERT_TRUE(button);
    EXPECT_EQ(panel->getSize(), QSize(100, 24));
    EXPECT_EQ(view->getWidget()->size(), QSize(100, 24));
    EXPECT_EQ(button->size(), QSize(100, 24));
    EXPECT_EQ(button->text(), "Run");
    const std::string script = panel->properties().get("Script").serialize();
    EXPECT_EQ(std::count(script.begin(), script.end(), '\n'), 25);
    EXPECT_EQ(script.substr(0, 55), "-- Button input is used in the Getting Started samples ");
    // The sample call is there as a comment, which is why the click below does nothing.
    EXPECT_NE(script.find("\n--\tproject:getFilterManager(\"Main\"):start()\n"), std::string::npos);
    Names names;
    panel->properties().enumerate(names);
    // The names are compared from the end, so the properties enumerated before these three do not
    // matter here.
    EXPECT_EQ(Names(names.end() - 3, names.end()), (Names{"Script", "Run", "Label"}));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(printed->lines.empty());
    EXPECT_TRUE(listener.errors.empty()) << listener.lastError();
    EXPECT_TRUE(presenter.presented().empty());
    view->getWidget()->setStyleSheet(
        QString::fromStdString(project.project()->getDefaultStyleSheet()));
    Testing::saveScreenshot(view->getWidget(), "ButtonInput");
}

TEST_F(ButtonInputPanelTest, LabelAndSizeReachTheWidgetAndTheButton)
{
    set("Label", "Start");
    // No update() is called here: a property change has to reach the view by itself.
    EXPECT_EQ(button->text(), "Start");
    set("Width", "150");
    set("Height", "40");
    EXPECT_EQ(view->getWidget()->size(), QSize(150, 40));
    EXPECT_EQ(button->size(), QSize(150, 40));
}

// The script finds its panel by the name b given in the fixture and changes Label while the click
// is still being handled. Starting from Start, two clicks give Stop and then Start again.
TEST_F(ButtonInputPanelTest, ScriptRenamesItsOwnButton)
{
    set("Script", "local label = project:getPanel('b'):getProperty('Label')\n"
                  "if label:getString() == 'Start' then label:setString('Stop')\n"
                  "else label:setString('Start') end");
    set("Label", "Start");
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Stop") << listener.lastError();
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(button->text(), "Start") << listener.lastError();
}

TEST_F(ButtonInputPanelTest, ClickWhileTheScriptRunsIsIgnored)
{
    set("Script", "print('click')");
    // The script's print stands for an event loop the script runs, in which
    // the user clicks again.
    printed->onLine = [this](const std::string&) { QTest::mouseClick(button, Qt::LeftButton); };
    // A nested click that was accepted would print, and so click, again without end; a single line
    // shows it was dropped.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(printed->lines, Names{"click"}) << listener.lastError();
    printed->onLine = nullptr;
    // With the callback gone, a second line shows that the first run left the button usable.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(printed->lines, (Names{"click", "click"}));
}

TEST_F(ButtonInputPanelTest, RefusedRunShowsOneErrorBoxAndTheButtonStaysUsable)
{
    set("Script", "print('click')");
    const auto& run =
        dynamic_cast<const Weft::Core::CommandProperty&>(panel->properties().get("Run"));
    // Makes the Run command refuse to execute, so the click meets an exception instead of a
    // script.
    run.setIsWritable(false);
    QTest::mouseClick(button, Qt::LeftButton);
    ASSERT_EQ(presenter.presented().size(), 1u);
    EXPECT_EQ(presenter.presented()[0].title, "Error");
    // displayText() puts the exception's name, No permission, before its message.
    EXPECT_EQ(presenter.presented()[0].text, "No permission: Property 'Run' is not executable");
    // Plain text keeps a message that contains markup from being rendered.
    EXPECT_EQ(presenter.presented()[0].textFormat, Qt::PlainText);
    EXPECT_EQ(presenter.presented()[0].parent, nullptr);
    EXPECT_TRUE(printed->lines.empty());

    run.setIsWritable(true);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(printed->lines, Names{"click"});
    EXPECT_EQ(presenter.presented().size(), 1u);
}

} // namespace
} // namespace Bench

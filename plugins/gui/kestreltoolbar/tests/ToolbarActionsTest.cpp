// The tool bar's actions: the box each shows when the device check or its
// own precondition fails, the chain of dialogs from Build to Flash, the trust
// question of a restricted project, the debug settings asked first when a
// tool is missing, and device information.
#include "ToolbarWindowFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/KestrelDialogs.h"
#include "Bench/KestrelHelper.h"
#include "Bench/ProjectCode.h"
#include "Bench/ProjectTrust.h"
#include "Bench/ProjectTrustBar.h"

#include "Hub/BlockDeviceBase.h"
#include "Util/System/CodeTrust.h"
#include "Util/System/ScopeExit.h"

#include "Bench/Testing/KxTestProject.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <QTimer>

#include <functional>

namespace Bench
{
namespace
{

// Records which dialog the tool bar asked for, with what; each is a plain
// dialog with the name of the real one, answered by the presenter.
class RecordingDialogs : public KestrelDialogs
{
public:
    std::unique_ptr<QDialog> makeBuildConfigDialog(BuildConfiguration&, QWidget* parent) override
    {
        return make("BuildConfigDialog", parent);
    }
    std::unique_ptr<QDialog> makeBuildDialog(BuildConfiguration&, KestrelToolbar& toolbar) override
    {
        return make("BuildDialog", &toolbar);
    }
    std::unique_ptr<QDialog> makeFlashDialog(BuildConfiguration&, FilterElement* device,
                                             bool autoStart, QWidget* parent) override
    {
        return make(autoStart ? "FlashDialog auto" : "FlashDialog", parent,
                    device ? device->getElementName() : QString("no device"));
    }
    std::unique_ptr<QDialog> makeDebugDialog(BuildConfiguration&, BuildDebugger*,
                                             QWidget* parent) override
    {
        return make("DebugDialog", parent);
    }

    QStringList made;

private:
    std::unique_ptr<QDialog> make(const QString& name, QWidget* parent, const QString& detail = "")
    {
        made.append(detail.isEmpty() ? name : name + " " + detail);
        auto dialog = std::make_unique<QDialog>(parent);
        dialog->setObjectName(name);
        dialog->setWindowTitle(name);
        // A dialog of the chain never opens from inside another.
        ++_alive;
        QObject::connect(dialog.get(), &QObject::destroyed, [this] { --_alive; });
        return dialog;
    }
    int _alive = 0;

public:
    int alive() const { return _alive; }
};

class ToolbarActionsTest : public Testing::ToolbarWindowFixture
{
public:
    // The box the action showed: "title|text".
    QString boxOf(QAction& action)
    {
        _presenter.clear();
        emit action.triggered();
        settle();
        if (_presenter.presented().empty())
            return "none";
        return _presenter.presented().back().title + "|" + _presenter.presented().back().text;
    }
    // Lets the zero-delay chain run.
    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    // A KXTEST device feeding a sensor feeding the custom designer "Designer".
    FilterElement* deviceWithDesigner()
    {
        FilterPluginElement* plugin = kxtest();
        FilterElement* device = block(plugin, "KXTEST", "KXTEST");
        FilterElement* sensor = block(plugin, "TestSensor", "Sensor");
        FilterElement* designer = block(plugin, "CustomSensorDesigner", "Designer");
        Testing::KxTestProject::linkDevice(device, sensor);
        Testing::KxTestProject::link(sensor, "sensorHandle", designer, "sensorHandle#0");
        return designer;
    }

    // Build, Flash and Debug each ask question first: "Keep disabled" stops
    // the action, "Trust and run" makes trusted() hold and goes on; then
    // Flash asks no more.
    void expectTheTrustQuestionFirst(const QString& question, const std::function<bool()>& trusted)
    {
        struct Case
        {
            const char* action;
            QMessageBox::StandardButton answer;
            QStringList made;
        };
        const Case cases[] = {
            {"BuildAction", QMessageBox::No, {}},
            {"FlashAction", QMessageBox::No, {}},
            {"DebugAction", QMessageBox::No, {}},
            {"BuildAction", QMessageBox::Yes, {"BuildConfigDialog"}},
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.action);
            _dialogs.made.clear();
            _presenter.clear();
            _presenter.answerButton(c.answer);
            if (!c.made.isEmpty())
                _presenter.answerReject(); // the configuration
            emit action(c.action).triggered();
            settle();
            ASSERT_FALSE(_presenter.presented().empty());
            EXPECT_EQ("Project trust", _presenter.presented().front().title);
            EXPECT_EQ(question, _presenter.presented().front().text);
            EXPECT_EQ(c.made, _dialogs.made);
            EXPECT_EQ(c.answer == QMessageBox::Yes, trusted());
        }
        _presenter.clear();
        _dialogs.made.clear();
        emit action("FlashAction").triggered();
        EXPECT_EQ((QStringList{"FlashDialog KXTEST"}), _dialogs.made);
        for (const auto& shown : _presenter.presented())
            EXPECT_NE("Project trust", shown.title);
    }

    RecordingDialogs _dialogs;
    ScopedKestrelDialogs _scopedDialogs{_dialogs};
};

TEST_F(ToolbarActionsTest, EachActionReportsWhatStopsIt)
{
    struct Case
    {
        const char* action;
        QString noDevice;     // no device block in the project
        QString disconnected; // a device block, never built nor connected
    };
    const QString noBlock =
        "Not found: Cannot find any KXTEST block from your project.\nPlease drag & drop "
        "an KXTEST device block in your project.";
    const Case cases[] = {
        {"BuildAction",
         "Configuring custom firmware|<b>Cannot configure the build of the custom firmware:</b>\n" +
             noBlock,
         "BuildConfigDialog|"},
        {"FlashAction",
         "Flashing firmware|<b>Cannot flash the firmware of the plugged device:</b>\n" + noBlock,
         "FlashDialog|"},
        {"DebugAction", "Debugging custom firmware|<b>Cannot launch the debugger:</b>\n" + noBlock,
         "Debugging custom firmware|<b>Cannot launch the debugger:</b>\nNot found: No firmware to "
         "debug. "
         "Please build and flash your project before debugging."},
        {"InfoAction",
         "Retrieving device information|<b>Cannot retrieve information about the plugged "
         "device:</b>\n" +
             noBlock,
         "Device information|You should connect a device first in order to retrieve its "
         "information."},
    };
    FilterPluginElement* plugin = kxtest();
    toolbar();
    for (const Case& c : cases)
        EXPECT_EQ(c.noDevice, boxOf(action(c.action))) << c.action;
    block(plugin, "KXTEST", "KXTEST");
    for (const Case& c : cases)
    {
        _presenter.answerReject(); // the dialog the action opens, if any
        EXPECT_EQ(c.disconnected, boxOf(action(c.action))) << c.action;
    }
}

TEST_F(ToolbarActionsTest, BuildChainsItsDialogsOneAfterTheOther)
{
    FilterElement* designer = deviceWithDesigner();
    designer->getProperty("Enabled").set("0");
    toolbar();
    const auto answer = [this](int result)
    {
        _presenter.answer(
            [this, result](QDialog&)
            {
                EXPECT_EQ(1, _dialogs.alive());
                return result;
            });
    };
    // Accepted, built, Flash pressed: the flash dialog starts by itself.
    answer(QDialog::Accepted);
    answer(1);
    answer(QDialog::Rejected);
    emit action("BuildAction").triggered();
    settle();
    EXPECT_EQ((QStringList{"BuildConfigDialog", "BuildDialog", "FlashDialog auto KXTEST"}),
              _dialogs.made);
    // The build started with the designers as the configuration selects them.
    EXPECT_EQ("1", designer->getProperty("Enabled").get());
    EXPECT_EQ(0, _dialogs.alive());

    // Config from the build dialog opens the configuration again; Escape ends it.
    _dialogs.made.clear();
    answer(QDialog::Accepted);
    answer(2);
    answer(QDialog::Rejected);
    emit action("BuildAction").triggered();
    settle();
    EXPECT_EQ((QStringList{"BuildConfigDialog", "BuildDialog", "BuildConfigDialog"}),
              _dialogs.made);

    _dialogs.made.clear();
    emit action("FlashAction").triggered();
    EXPECT_EQ((QStringList{"FlashDialog KXTEST"}), _dialogs.made);
}

// A restricted project asks the trust question before a firmware tool runs:
// "Keep disabled" stops the action, "Trust and run" trusts the project and
// goes on.
TEST_F(ToolbarActionsTest, ARestrictedProjectAsksBeforeItsFirmwareToolsRun)
{
    deviceWithDesigner()->getProperty("ImplCode").set("int x;");
    toolbar();
    Util::System::CodeTrust::restrict(_root.path().toStdString());
    Util::System::ScopeExit trusted([] { Util::System::CodeTrust::trust(std::string()); });
    expectTheTrustQuestionFirst(ProjectTrustBar::textFor(ProjectCode::of(*_project)),
                                [] { return Util::System::CodeTrust::isTrusted(); });
}

// A project from elsewhere without code asks too: the tools run on the
// folders and files it names. Here one comes in by an import, which leaves
// no code waiting; the user's answer stands for the project from then on.
TEST_F(ToolbarActionsTest, AProjectFromElsewhereWithoutCodeAsksBeforeItsFirmwareToolsRun)
{
    block(kxtest(), "KXTEST", "KXTEST");
    toolbar();
    ProjectTrust::setTrustEverything(false);
    Util::System::ScopeExit trusted([] { Util::System::CodeTrust::trust(std::string()); });
    QFile received(_root.path() + "/received.flow");
    ASSERT_TRUE(received.open(QIODevice::WriteOnly));
    received.write("<Project format=\"3.0.0\"><FilterManager name=\"Other\"/></Project>\n");
    received.close();
    ASSERT_TRUE(_window.importFile(received.fileName()));
    ASSERT_TRUE(ProjectCode::of(*_project).isEmpty());
    ASSERT_TRUE(Util::System::CodeTrust::isTrusted()) << "no code waits";
    ASSERT_FALSE(_window.isProjectFileTrusted());
    expectTheTrustQuestionFirst("This project comes from elsewhere: its firmware build runs tools "
                                "on the folders and files it names, with your rights",
                                [this] { return _window.isProjectFileTrusted(); });
}

TEST_F(ToolbarActionsTest, DebugAsksForTheToolsOnlyWhenTheDeviceNeedsAMissingOne)
{
    BuildDebugger debugger;
    debugger.setEclipseLocation(folder("ide", BuildDebugger::EclipseProgram).toStdString());
    debugger.setJlinkLocation("");
    struct Case
    {
        const char* version; // 2.0.0 reports a KX51xx device, which needs J-Link
        QStringList made;
        QString settings; // the settings dialog shown first, if any
    };
    const Case cases[] = {
        {"1.0.0", {"DebugDialog"}, ""},
        {"2.0.0", {}, "Debug settings"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.version);
        dropToolbar();
        for (FilterManagerElement* existing : _project->getFilterManagers())
            _project->removeFilterManager(existing);
        FilterPluginElement* plugin = kxtest(c.version);
        for (FilterPluginElement* other : _project->getFilterPlugins())
            if (other != plugin)
                other->unload();
        block(plugin, "KXTEST", "KXTEST");
        // A built image.
        const QString image =
            QString::fromStdString(toolbar().getBuildConfiguration()->getBuildFirmwarePath());
        QDir().mkpath(QFileInfo(image).path());
        QFile(image).open(QIODevice::WriteOnly);
        _dialogs.made.clear();
        _presenter.clear();
        _presenter.answerReject(); // the settings dialog: cancelled
        emit action("DebugAction").triggered();
        EXPECT_EQ(c.made, _dialogs.made);
        if (c.settings.isEmpty())
            EXPECT_EQ("DebugDialog", _presenter.presented().back().title);
        else
        {
            // Cancelled: nothing more, no box.
            ASSERT_EQ(1u, _presenter.presented().size());
            EXPECT_EQ(c.settings, _presenter.presented()[0].title);
        }
        QFile::remove(image);
    }
}

TEST_F(ToolbarActionsTest, AGeneratedSourceEditedOutsideUpdatesItsDesignerWhenTheUserAgrees)
{
    FilterElement* designer = deviceWithDesigner();
    designer->getProperty("ImplCode").set("old");
    KestrelToolbar& bar = toolbar();
    const QString file = _root.path() + "/Designer.inc";
    const auto write = [&file](const char* text, bool byRename)
    {
        // An editor that saves by rename replaces the file the watcher had.
        const QString target = byRename ? file + ".new" : file;
        QFile out(target);
        out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        out.open(QIODevice::WriteOnly | QIODevice::Truncate);
        out.write(text);
        out.close();
        if (byRename)
        {
            QFile::remove(file);
            QFile::rename(target, file);
        }
    };
    const auto questions = [this]
    {
        int count = 0;
        for (const auto& shown : _presenter.presented())
            count += shown.title.startsWith("File modified outside of ");
        return count;
    };
    write("old", false);
    bar.onFileGenerated(file, true);

    struct Step
    {
        const char* text;
        bool byRename;
        QMessageBox::StandardButton answer;
        const char* implCode;
    };
    const Step steps[] = {
        {"cancelled", false, QMessageBox::Cancel, "old"},
        {"taken", false, QMessageBox::Ok, "taken"},
        {"saved by rename", true, QMessageBox::Ok, "saved by rename"},
    };
    int asked = 0;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.text);
        _presenter.answerButton(step.answer);
        write(step.text, step.byRename);
        ASSERT_TRUE(QTest::qWaitFor([&] { return questions() > asked; }, 5000));
        ++asked;
        settle();
        EXPECT_EQ(asked, questions()); // once per change
        EXPECT_EQ(step.implCode, designer->getProperty("ImplCode").get());
        EXPECT_EQ(QStringList{file}, bar.getWatchedFiles());
    }
    EXPECT_EQ("File modified outside of " + QCoreApplication::applicationName(),
              _presenter.presented().back().title);
    EXPECT_EQ("<html>File <i>'" + file +
                  "'</i> has been modified outside of this application.<br/>Do you want to "
                  "update the block 'Designer' with this new file content?",
              _presenter.presented().back().text);
}

} // namespace
} // namespace Bench

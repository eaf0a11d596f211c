// Switching the device type: the menu of the project's device plug-ins, a
// switch that needs no migration, and the migration of a project from
// KXTEST to KXTESTB with the real undo engine: names, order, errors, the new
// project's name and the adopted device afterwards.
#include "ToolbarWindowFixture.h"

#include "Bench/ElementEvent.h"
#include "Bench/KestrelHelper.h"
#include "Bench/ParsingErrorDialog.h"
#include "Bench/Project.h"
#include "Bench/PropertyElement.h"
#include "Bench/Testing/KxTestProject.h"
#include "Bench/Testing/TestElement.h"
#include "Bench/UndoEngine.h"

#include "Hub/BlockDeviceBase.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QTextEdit>
#include <QUndoStack>
#include <filesystem>
#include <fstream>

namespace Bench
{
namespace
{

// Every element event of the project, by kind: "Begin", "End", "Create
// KXTEST#1", ...
class EventLog : public ElementObserver
{
public:
    explicit EventLog(ElementNotifier* project) : _handler(*this, project) {}
    QStringList kinds;

protected:
    void elementEvent(const ElementEvent& event) override
    {
        switch (event.type())
        {
        case BeginBatchEventType:
            kinds.append("Begin");
            break;
        case EndBatchEventType:
            kinds.append("End");
            break;
        default:
            // Other kinds are kept as the decimal number of their enum value, and the migration
            // test looks for "11" in this form.
            kinds.append(QString::number(event.type()));
        }
    }

private:
    // Declared after kinds, so it is constructed later and destroyed earlier: no event that comes
    // through it can meet a list that does not exist.
    ElementObserverHandler _handler;
};

// Adds the second device plug-in and the means to choose it in the type menu. Answers to dialogs
// must be queued before choose(), because the switch asks its questions inside that call.
class DeviceTypeSwitchTest : public Testing::ToolbarWindowFixture
{
public:
    // Names a real plug-in library, so that choosing it can load the factories to which a
    // migration moves the blocks.
    FilterPluginElement* kxtestb()
    {
        FilterPluginElement* plugin =
            devicePlugin("KXTESTB", "1.0.0", Testing::testPluginPath("WeftPluginKXTESTB-1.0.0.so"));
        return plugin;
    }
    // Throws when no entry has exactly this text, so a wrong text ends the test with a readable
    // reason instead of sending a null action to the tool bar.
    QAction* entry(const QString& text)
    {
        for (QAction* candidate : button("DeviceType").menu()->actions())
            if (candidate->text() == text)
                return candidate;
        throw std::logic_error("no entry " + text.toStdString());
    }
    void choose(const QString& text) { emit button("DeviceType").triggered(entry(text)); }
    // The question and the save offer, answered.
    void answer(QMessageBox::StandardButton question) { _presenter.answerButton(question); }
};

TEST_F(DeviceTypeSwitchTest, TheMenuListsTheDevicePluginsByNameThenVersion)
{
    // A single device plug-in: nothing to choose.
    kxtest("2.0.0");
    EXPECT_FALSE(button("DeviceType").isEnabled());
    EXPECT_EQ(nullptr, button("DeviceType").menu());

    dropToolbar();
    // Added after 2.0.0 but expected before it, so the list below cannot simply follow the order
    // of insertion.
    kxtest("1.0.0");
    kxtestb();
    EXPECT_TRUE(button("DeviceType").isEnabled());
    // The version is shown where a name occurs more than once: KXTEST has two entries and needs
    // it, KXTESTB has one and does without.
    EXPECT_EQ((QStringList{"KXTEST (1.0.0)", "KXTEST (2.0.0)", "KXTESTB"}),
              texts(button("DeviceType").menu()));
    for (QAction* item : button("DeviceType").menu()->actions())
        EXPECT_TRUE(item->isEnabled()) << item->text().toStdString();
}

TEST_F(DeviceTypeSwitchTest, APluginTheProjectDoesNotUseIsLeftWithoutAQuestion)
{
    FilterPluginElement* first = kxtest();
    FilterPluginElement* second = kxtestb();
    // A migration would turn this name into "demo-kxtestb". That it is still "demo" at the end
    // shows that none took place.
    _project->setFileName("demo");
    ASSERT_EQ(first, toolbar().getDevicePlugin());
    choose("KXTESTB");
    EXPECT_EQ(second, toolbar().getDevicePlugin());
    EXPECT_TRUE(second->isLoaded());
    // The switch moves the loaded state along with the choice: the new plug-in is loaded and the
    // one left behind is not.
    EXPECT_FALSE(first->isLoaded());
    EXPECT_EQ("KXTESTB", button("DeviceType").text());
    EXPECT_TRUE(_presenter.presented().empty());
    EXPECT_EQ("demo", _project->getFileName());
}

TEST_F(DeviceTypeSwitchTest, CancellingTheQuestionOrTheSaveOfferChangesNothing)
{
    FilterPluginElement* plugin = kxtest();
    kxtestb();
    block(plugin, "KXTEST", "KXTEST");
    // The save offer appears only for a modified project, and the second row of answers needs it.
    _window.setWindowModified(true);
    // One row per place to back out: the first cancels the question, the second accepts it and
    // cancels the save offer. NoButton only fills the row, as no second dialog comes after a
    // cancelled question.
    const QMessageBox::StandardButton refusals[][2] = {
        {QMessageBox::Cancel, QMessageBox::NoButton},
        {QMessageBox::Ok, QMessageBox::Cancel},
    };
    for (const auto& answers : refusals)
    {
        _presenter.clear();
        for (QMessageBox::StandardButton answer : answers)
            if (answer != QMessageBox::NoButton)
                _presenter.answerButton(answer);
        choose("KXTESTB");
        EXPECT_EQ(plugin, toolbar().getDevicePlugin());
        EXPECT_TRUE(plugin->isLoaded());
        EXPECT_EQ("", _project->getFileName());
        // The block's factory still belongs to KXTEST, so the block itself was not moved, beyond
        // the tool bar keeping its plug-in.
        EXPECT_EQ("KXTEST", _project->getFilterManagers()
                                .first()
                                ->getFilters()
                                .first()
                                ->getFactory()
                                ->getPlugin()
                                ->getElementName());
    }
    // Stops the test here if nothing was shown, since front() on an empty list is undefined.
    ASSERT_FALSE(_presenter.presented().empty());
    EXPECT_EQ("Device update", _presenter.presented().front().title);
    EXPECT_EQ("<html>" + QCoreApplication::applicationName() +
                  " will update current flow to use <b>KXTESTB</b> device instead of "
                  "<b>KXTEST</b>. As a result, a different flow will be created...",
              _presenter.presented().front().text);
}

TEST_F(DeviceTypeSwitchTest, TheMigrationMovesEveryBlockThatTheNewChipHas)
{
    FilterPluginElement* old = kxtest();
    kxtestb();
    // The new chip's SDK in the kit, with its default image.
    const std::string sdk = _kit.getHome() + "devices/kxtestb/1.0.0/";
    std::filesystem::create_directories(sdk + "bin");
    // The temporary stream closes at the end of the statement, so the image is complete on disk
    // before the migration looks for it.
    std::ofstream(sdk + "bin/kxtestb.bin") << "image";
    FilterManagerElement* main = flow("Main");
    FilterElement* device = block(old, "KXTEST", "KXTEST", main);
    FilterElement* sensor = block(old, "TestSensor", "TestSensor", main);
    // A name that differs from the block type, to show that a migration keeps the names users
    // gave.
    FilterElement* named = block(old, "CustomSensorDesigner", "My designer", main);
    FilterElement* sink = block(old, "EventSink", "EventSink", main);
    // A block already bears the new device block's name.
    FilterElement* taken = block(old, "TestSensor", "KXTESTB", main);
    Testing::KxTestProject::linkDevice(device, sensor);
    // Saving gives the project the name "demo" and leaves it unmodified, so the switch asks its
    // question without a save offer after it.
    _window.saveAsProject(_root.path() + "/demo.flow");
    ASSERT_TRUE(_window.get_opened());
    toolbar();
    ASSERT_EQ(old, toolbar().getDevicePlugin());

    // Created after the tool bar has settled on the old plug-in, so the log holds what the switch
    // causes and not the adoption before it.
    EventLog events(_project.get());
    _presenter.answerButton(QMessageBox::Ok); // the question; the project is not modified
    QStringList errors;                       // the error dialog's rows, under its title
    QString title;
    // The second dialog needs a function as its answer, because its title and rows can be read
    // only while it is open. The captured references stay valid, as choose() below runs the dialog
    // before they go out of scope.
    _presenter.answer(
        [&errors, &title](QDialog& dialog)
        {
            if (auto* label = dialog.findChild<QLabel*>("labelTitle"))
                title = label->text();
            if (auto* list = dialog.findChild<QListWidget*>())
                for (int row = 0; row < list->count(); ++row)
                    errors.append(list->item(row)->data(ParsingErrorDialog::ErrorRole).toString());
            return int(QDialog::Accepted);
        });
    choose("KXTESTB");

    // The moves (factory changes) come inside one batch.
    const QString all = events.kinds.join(" ");
    EXPECT_EQ(1, events.kinds.count("Begin")) << all.toStdString();
    EXPECT_EQ(1, events.kinds.count("End")) << all.toStdString();
    const int begin = events.kinds.indexOf("Begin"), end = events.kinds.indexOf("End");
    // indexOf() gives -1 for a kind that is missing, and begin is at least 0 once "Begin" was
    // counted. Without a factory change this comparison would therefore fail, so it also proves
    // that there was one.
    EXPECT_LT(begin, events.kinds.indexOf("11")) << all.toStdString();
    EXPECT_GT(end, events.kinds.lastIndexOf("11")) << all.toStdString();
    // The old name plus the new device's name in lower case: "demo" and KXTESTB give
    // "demo-kxtestb".
    EXPECT_EQ("demo-kxtestb", _project->getFileName());
    // The migrated flow is no longer tied to demo.flow and counts as modified, so it has to be
    // saved under its new name.
    EXPECT_FALSE(_window.get_opened());
    EXPECT_TRUE(_window.isWindowModified());
    // The migration leaves no step behind, so undo cannot bring back part of the old device.
    EXPECT_EQ(0, _window.undoStack().count());

    struct Expected
    {
        FilterElement* block;
        const char* name;
        const char* plugin;
        bool enabled;
    };
    // The device block bore its plug-in's name and gets the new one, but "KXTESTB" is taken by a
    // sensor, so it becomes "KXTESTB2". The other blocks keep their names. EventSink has no
    // counterpart in KXTESTB: it stays with the old plug-in and is disabled instead of being
    // deleted.
    const Expected expected[] = {
        {device, "KXTESTB2", "KXTESTB", true},   {sensor, "TestSensor", "KXTESTB", true},
        {named, "My designer", "KXTESTB", true}, {sink, "EventSink", "KXTEST", false},
        {taken, "KXTESTB", "KXTESTB", true},
    };
    for (const Expected& e : expected)
    {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(e.name, e.block->getElementName());
        EXPECT_EQ(e.plugin, e.block->getFactory()->getPlugin()->getElementName());
        EXPECT_EQ(e.enabled, e.block->isEnabled());
    }

    // The one error: the block type KXTESTB lacks.
    EXPECT_EQ("Migrating KXTEST to KXTESTB", title);
    // Ends the test when the count is wrong, because first() on an empty list is not allowed.
    ASSERT_EQ(1, errors.size()) << errors.join("\n").toStdString();
    EXPECT_TRUE(errors.first().contains("EventSink")) << errors.first().toStdString();

    // The new device block is adopted, disconnected, its port reset.
    EXPECT_EQ(device, toolbar().tryGetDeviceElement());
    // Fetched after the migration: the element is the same object as before, but its factory now
    // belongs to KXTESTB, so a device taken earlier would not do.
    auto* engine = static_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(device));
    EXPECT_FALSE(engine->getConnectedProperty().get());
    // Stored relative to the SDK in use, read expanded.
    EXPECT_EQ(sdk + "bin/kxtestb.bin", engine->getFirmwareImagePathProperty().get());
    EXPECT_EQ("None", button("SerialPort").text());
    EXPECT_EQ("KXTESTB", button("DeviceType").text());
}

} // namespace
} // namespace Bench

// Switching the device type with the device plug-ins the build ships: a
// project with a KX5170 device block, two sensors and a custom sensor flow
// moved to every other type and back, with the values and links that carry
// over and only what is lost reported; and a switch refused before anything
// changed.
#include "ToolbarWindowFixture.h"

#include "Bench/EmbeddableGroupElement.h"
#include "Bench/ExportPinElements.h"
#include "Bench/ParsingErrorDialog.h"
#include "Bench/PluginElement.h"
#include "Bench/Project.h"
#include "Bench/ProjectWriter.h"
#include "Bench/PropertyElement.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"

#include "Weft/Core/AbstractInputPin.h"
#include "Weft/Core/Filter.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QUndoStack>

#include <functional>
#include <map>

namespace Bench
{
namespace
{

// What one switch showed: the dialogs in order and the rows of the error list.
struct SwitchResult
{
    QStringList titles;
    QStringList errors;
    QString failure; // the text of a failure box
};

class ShippedDeviceSwitchTest : public Testing::ToolbarWindowFixture
{
public:
    ShippedDeviceSwitchTest()
    {
        for (const QString& path : QString(SHIPPED_DEVICE_PLUGINS).split(':', Qt::SkipEmptyParts))
        {
            FilterPluginElement* plugin = shipped(path);
            _plugins[plugin->getElementName()] = plugin;
        }
    }

    FilterPluginElement* shipped(const QString& path)
    {
        QString name;
        Weft::Core::ComponentVersion version;
        unsigned role = 0;
        if (!PluginElement::parseInfoFromPath(path, name, version, role))
            throw std::logic_error("not a plug-in file: " + path.toStdString());
        return devicePlugin(name, version.toString().c_str(), path);
    }
    FilterPluginElement* plugin(const QString& name) const
    {
        const auto found = _plugins.find(name);
        if (found == _plugins.end())
            throw std::logic_error("not built: " + name.toStdString());
        return found->second;
    }

    // Main: the device block, two sensors and a custom sensor flow holding a
    // custom sensor block, all fed by the device block, with values of their own.
    void buildProject()
    {
        FilterPluginElement* kx5170 = plugin("KX5170");
        kx5170->load();
        _device = block(kx5170, "KX5170", "KX5170");
        _accelerometer = block(kx5170, "Accelerometer", "Accelerometer");
        _temperature = block(kx5170, "AmbientTemperature", "Room");
        _custom = flow()->createEmbeddableGroup("Custom");
        _customSensor = _custom->createFilter("CustomSensor", kx5170->getFactory("CustomSensor"));
        _customSensor->enable();
        ExportInputPinElement* border = _custom->createInputPin("device");
        border->setExportedPin(_customSensor->getInputPin("deviceHandle"));
        RealOutputPinElement* handle = _device->getOutputPin("deviceHandle");
        for (FilterElement* sensor : {_accelerometer, _temperature})
            _project->createLink(handle, sensor->getInputPin("deviceHandle"), false);
        _project->createLink(handle, border, false);

        _device->getProperty("ReplayFile").set(_root.path().toStdString() + "/replay.csv");
        _device->getProperty("RecordFile").set(_root.path().toStdString() + "/record.csv");
        _accelerometer->getProperty("Period").set("20");
        _temperature->getProperty("Period").set("500");
        _customSensor->getProperty("Format").set("f@3");
    }

    QAction* entry(const QString& text)
    {
        for (QAction* candidate : button("DeviceType").menu()->actions())
            if (candidate->text() == text)
                return candidate;
        throw std::logic_error("no entry " + text.toStdString());
    }

    // Chooses the entry, answers OK to the question and No to the save
    // offer of a modified project, and reads the error list when one is shown.
    SwitchResult switchTo(const QString& name)
    {
        SwitchResult result;
        Testing::AnsweringPresenter presenter;
        presenter.answerButton(QMessageBox::Ok);
        if (_window.isWindowModified())
            presenter.answerButton(QMessageBox::No);
        presenter.answer(
            [&result](QDialog& dialog)
            {
                if (auto* list = dialog.findChild<QListWidget*>())
                    for (int row = 0; row < list->count(); ++row)
                        result.errors.append(
                            list->item(row)->data(ParsingErrorDialog::ErrorRole).toString());
                return int(QDialog::Accepted);
            });
        emit button("DeviceType").triggered(entry(name));
        for (const Testing::PresentedDialog& shown : presenter.presented())
        {
            result.titles.append(shown.title);
            if (shown.title.startsWith("Switching to"))
                result.failure = shown.text;
        }
        return result;
    }

    // Ctrl+S on a switched project, which has no file yet: saved where the
    // dialog says.
    QStringList save(const QString& path)
    {
        Testing::AnsweringPresenter presenter;
        presenter.answerFile(path);
        EXPECT_TRUE(_window.onActionSaveProjectTriggered());
        settle();
        return titles(presenter);
    }
    // Whether leaving the project asks anything: the answer is No.
    QStringList leave()
    {
        Testing::AnsweringPresenter presenter;
        presenter.answerButton(QMessageBox::No);
        EXPECT_TRUE(_window.checkProjectClosing());
        return titles(presenter);
    }
    static QStringList titles(const Testing::AnsweringPresenter& presenter)
    {
        QStringList shown;
        for (const Testing::PresentedDialog& dialog : presenter.presented())
            shown.append(dialog.title);
        return shown;
    }
    // Whatever the switch or the load left queued has run.
    static void settle()
    {
        for (int round = 0; round < 5; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    bool modified()
    {
        return _window.isWindowModified() || _window.get_modified() ||
               !_window.undoStack().isClean();
    }

    static std::string value(const FilterElement* block, const char* property)
    {
        return block->getProperty(property).get();
    }
    // Whether the block's engine input "deviceHandle" is fed by the device block.
    bool fedByDevice(const FilterElement* block) const
    {
        if (!block->isEnabled() || !_device->isEnabled())
            return false;
        return block->getInternalFilter()->getInputPin("deviceHandle").getSource() ==
               &_device->getInternalFilter()->getOutputPin("deviceHandle");
    }

    std::map<QString, FilterPluginElement*> _plugins;
    FilterElement* _device = nullptr;
    FilterElement* _accelerometer = nullptr;
    FilterElement* _temperature = nullptr;
    EmbeddableGroupElement* _custom = nullptr;
    FilterElement* _customSensor = nullptr;
};

TEST_F(ShippedDeviceSwitchTest, EveryTypeTakesTheProjectAndGivesItBack)
{
    struct Case
    {
        const char* type;
        // The block type the new type lacks, whose block stays with KX5170.
        const char* lacking;
    };
    const Case cases[] = {
        {"KX5130", nullptr},
        {"HBX", "AmbientTemperature"},
        {"HBX4048", "AmbientTemperature"},
        {"HBX4090", "AmbientTemperature"},
    };
    buildProject();
    const std::string replay = value(_device, "ReplayFile");
    const std::string record = value(_device, "RecordFile");
    toolbar();
    ASSERT_EQ(_device, toolbar().tryGetDeviceElement());

    for (const Case& c : cases)
    {
        if (!_plugins.count(c.type))
            continue; // not built here
        for (const QString& type : {QString(c.type), QString("KX5170")})
        {
            SCOPED_TRACE((QString(c.type) + " then " + type).toStdString());
            const bool back = type == "KX5170";
            const SwitchResult result = switchTo(type);
            EXPECT_EQ("", result.failure);

            // Only the block left behind is reported, and only on the way there.
            const QString lacking = back ? QString() : QString(c.lacking);
            if (lacking.isEmpty())
                EXPECT_EQ(QStringList(), result.errors);
            else
                EXPECT_EQ(QStringList("Not found: The block factory '" + lacking +
                                      "' doesn't exist from block plugin '" + type + "'"),
                          result.errors);

            EXPECT_EQ(plugin(type), toolbar().getDevicePlugin());
            EXPECT_EQ(type, button("DeviceType").text());
            EXPECT_EQ("New project - " + type.toLower(), _project->getFileName());
            EXPECT_TRUE(_window.isWindowModified());
            EXPECT_EQ(0, _window.undoStack().count());

            // The device block, renamed after its new type and adopted.
            EXPECT_EQ(type, _device->getElementName());
            EXPECT_EQ(type, _device->getFactory()->getPlugin()->getElementName());
            EXPECT_TRUE(_device->isEnabled());
            EXPECT_EQ(_device, toolbar().tryGetDeviceElement());
            EXPECT_EQ(replay, value(_device, "ReplayFile"));
            EXPECT_EQ(record, value(_device, "RecordFile"));

            // The sensors the new type has, with their values and their link.
            const bool hasAll = lacking.isEmpty();
            const struct
            {
                FilterElement* block;
                const char* property;
                const char* value;
                bool moved;
            } sensors[] = {
                {_accelerometer, "Period", "20", true},
                {_temperature, "Period", "500", hasAll},
                {_customSensor, "Format", "f@3", true},
            };
            for (const auto& s : sensors)
            {
                SCOPED_TRACE(s.block->getElementName().toStdString());
                EXPECT_EQ(s.moved ? type : QString("KX5170"),
                          s.block->getFactory()->getPlugin()->getElementName());
                EXPECT_EQ(s.moved, s.block->isEnabled());
                EXPECT_EQ(s.value, value(s.block, s.property));
                EXPECT_EQ(s.moved, fedByDevice(s.block));
            }
            EXPECT_EQ("Room", _temperature->getElementName());
            EXPECT_EQ(_custom, _customSensor->getParent());
            EXPECT_EQ("CustomSensor", _customSensor->getElementName());
        }
    }
}

TEST_F(ShippedDeviceSwitchTest, ASwitchThatCannotBeDoneChangesNothing)
{
    // The new type's library vanishes once the menu offers it.
    const QString copy = _root.path() + "/WeftPluginKX5130-moved.so";
    ASSERT_TRUE(QFile::copy(plugin("KX5130")->getPath(), copy));
    FilterPluginElement* vanishing = plugin("KX5130");
    vanishing->setPath(copy);
    buildProject();
    _window.saveAsProject(_root.path() + "/demo.flow");
    ASSERT_TRUE(_window.get_opened());
    toolbar();
    ASSERT_TRUE(entry("KX5130")->isEnabled());
    ASSERT_TRUE(QFile::remove(copy));

    const SwitchResult refused = switchTo("KX5130");
    EXPECT_EQ((QStringList{"Device update",
                           "Switching to " + vanishing->getDisplayName() + " device type"}),
              refused.titles);
    EXPECT_EQ("Cannot migrate the current device 'KX5170' to '" + vanishing->getDisplayName() +
                  "': Not found: Cannot find the library file for block plugin '" +
                  vanishing->getDisplayName() + "'",
              refused.failure);
    EXPECT_EQ(plugin("KX5170"), toolbar().getDevicePlugin());
    EXPECT_EQ("KX5170", button("DeviceType").text());
    EXPECT_EQ("demo", _project->getFileName());
    EXPECT_TRUE(_window.get_opened());
    EXPECT_FALSE(_window.isWindowModified());
    for (FilterElement* block : {_device, _accelerometer, _temperature, _customSensor})
    {
        SCOPED_TRACE(block->getElementName().toStdString());
        EXPECT_EQ("KX5170", block->getFactory()->getPlugin()->getElementName());
        EXPECT_TRUE(block->isEnabled());
    }
    EXPECT_EQ("KX5170", _device->getElementName());
    EXPECT_EQ(_device, toolbar().tryGetDeviceElement());

    // The tool bar and the project still agree: the next switch starts from KX5170.
    if (!_plugins.count("HBX"))
        return;
    const SwitchResult next = switchTo("HBX");
    EXPECT_EQ("Device update", next.titles.value(0));
    EXPECT_EQ("", next.failure);
    EXPECT_EQ("HBX", _device->getFactory()->getPlugin()->getElementName());
    EXPECT_EQ("demo-hbx", _project->getFileName());
}

// The switched project is new and modified until saved; once saved, like any
// project it is not, neither after opening it again, so that leaving it asks
// nothing.
TEST_F(ShippedDeviceSwitchTest, ASwitchedProjectOnceSavedIsNotModifiedAndOpensUnmodified)
{
    buildProject();
    toolbar();
    const QString path = _root.path() + "/my flows/hub-kx5130.flow";
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));

    switchTo("KX5130");
    settle();
    EXPECT_TRUE(modified());
    EXPECT_EQ("New project - kx5130", _project->getFileName());

    EXPECT_EQ(QStringList("Save project"), save(path));
    EXPECT_TRUE(QFileInfo::exists(path));
    EXPECT_EQ("hub-kx5130", _project->getFileName());
    EXPECT_FALSE(modified());
    EXPECT_EQ(QStringList(), leave());

    // The next switch asks no more than whether to switch; its project is
    // named after the saved one.
    const SwitchResult next = switchTo("KX5170");
    EXPECT_EQ(QStringList("Device update"), next.titles);
    EXPECT_EQ("hub-kx5130-kx5170", _project->getFileName());
    EXPECT_TRUE(modified());
    const QString second = _root.path() + "/my flows/hub-kx5130-kx5170.flow";
    EXPECT_EQ(QStringList("Save project"), save(second));
    EXPECT_FALSE(modified());

    for (const QString& saved : {path, second})
    {
        SCOPED_TRACE(saved.toStdString());
        _window.openFile(saved);
        settle();
        EXPECT_TRUE(_window.get_opened());
        EXPECT_EQ(QFileInfo(saved).completeBaseName(), _project->getFileName());
        EXPECT_FALSE(modified());
        EXPECT_EQ(QStringList(), leave());
    }
}

// A switched project left unsaved takes its modification with it: every
// project after it starts unmodified, and leaving that one asks nothing.
TEST_F(ShippedDeviceSwitchTest, ProjectsAfterAnUnsavedSwitchAreBornUnmodified)
{
    if (!_plugins.count("HBX"))
        GTEST_SKIP() << "HBX is not built here";
    buildProject();
    const QString other = _root.path() + "/other.flow";
    ProjectWriter(*_project).write(other);
    toolbar();

    const struct
    {
        const char* what;
        bool switched;     // HBX chosen first, the switched project left unsaved
        QStringList asked; // when the project is replaced
        std::function<void(MainWindow&)> replace;
    } steps[] = {
        {"an opened file", true, {}, [&other](MainWindow& window) { window.openFile(other); }},
        {"File > New",
         true,
         {"Save project"},
         [](MainWindow& window) { window.onActionNewProjectTriggered(); }},
        {"File > New once more",
         false,
         {},
         [](MainWindow& window) { window.onActionNewProjectTriggered(); }},
    };
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.what);
        if (step.switched)
        {
            EXPECT_EQ("", switchTo("HBX").failure);
            settle();
            ASSERT_TRUE(modified());
        }
        Testing::AnsweringPresenter presenter;
        presenter.answerButton(QMessageBox::No);
        step.replace(_window);
        settle();
        EXPECT_EQ(step.asked, titles(presenter));
        EXPECT_FALSE(modified());
        EXPECT_EQ(QStringList(), leave());
    }
}

} // namespace
} // namespace Bench

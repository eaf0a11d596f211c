// The tool bar in the application's own main window, on a project of the
// test's own: device plug-in elements made by the test (with or without a
// library), a fake sysfs tree for the serial ports and a fake kit.
#pragma once

#include "ToolbarTestFixture.h"

#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelToolbar.h"
#include "Bench/MainWindow.h"
#include "Bench/Testing/FakeKit.h"
#include "Bench/Testing/QtPrinters.h"
#include "Bench/Testing/TestPlugins.h"
#include "DeviceIOTest/FakeSysfs.h"

#include "Weft/Core/ComponentVersion.h"

#include <Poco/Environment.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QToolButton>

#include <memory>

// Outside any namespace: the resource functions are declared where they are named.
inline void registerKestrelToolbarResources()
{
    Q_INIT_RESOURCE(KestrelToolbar);
}

namespace Bench
{
namespace Testing
{

class ToolbarWindowFixture : public ToolbarTestFixture
{
public:
    ToolbarWindowFixture()
    {
        registerKestrelToolbarResources();
        Poco::Environment::set("QB_SYSFS_ROOT", _sysfs.root());
        _kit.exportHome();
        _kit.writeSdkProperties();
    }
    ~ToolbarWindowFixture() override { delete _toolbar; }

    // Built on first use, so that a test prepares the project first.
    KestrelToolbar& toolbar()
    {
        if (!_toolbar)
        {
            _toolbar = new KestrelToolbar(nullptr);
            _window.addToolBar(_toolbar);
        }
        return *_toolbar;
    }
    void dropToolbar()
    {
        delete _toolbar;
        _toolbar = nullptr;
    }

    // A device plug-in element; with no library path it is not found.
    FilterPluginElement* devicePlugin(const QString& name, const char* version,
                                      const QString& path = QString())
    {
        FilterPluginElement* plugin =
            _project->createFilterPlugin(name, Weft::Core::ComponentVersion(version));
        plugin->setPath(path.isEmpty() ? _root.path() + "/missing/" + name + ".so" : path);
        return plugin;
    }

    // The test device plug-in, loaded by path.
    FilterPluginElement* kxtest(const char* version = "1.0.0")
    {
        FilterPluginElement* plugin = devicePlugin(
            "KXTEST", version, testPluginPath(QString("WeftPluginKXTEST-%1.so").arg(version)));
        plugin->load();
        return plugin;
    }
    FilterManagerElement* flow(const QString& name = "Main")
    {
        for (FilterManagerElement* existing : _project->getFilterManagers())
            if (existing->getElementName() == name)
                return existing;
        return _project->createFilterManager(name);
    }
    // A block of a loaded plug-in in a flow, enabled unless told.
    FilterElement* block(FilterPluginElement* plugin, const QString& type, const QString& name,
                         FilterManagerElement* in = nullptr, bool enabled = true)
    {
        FilterElement* element = (in ? in : flow())->createFilter(name, plugin->getFactory(type));
        if (enabled)
            element->enable();
        return element;
    }

    template <class T> T& part(const char* name)
    {
        T* found = toolbar().findChild<T*>(name);
        if (!found)
            throw std::logic_error(std::string("no part ") + name);
        return *found;
    }
    QToolButton& button(const char* name) { return part<QToolButton>(name); }
    QAction& action(const char* name) { return part<QAction>(name); }
    static QStringList texts(const QMenu* menu)
    {
        QStringList entries;
        if (menu)
            for (const QAction* entry : menu->actions())
                entries.append(entry->isSeparator() ? QString("-") : entry->text());
        return entries;
    }

    MainWindow _window{_project.get(), nullptr};
    DeviceIOTest::FakeSysfs _sysfs;
    FakeKit _kit{"kxtest", "1.0.0"};
    KestrelToolbar* _toolbar = nullptr;
};

} // namespace Testing
} // namespace Bench

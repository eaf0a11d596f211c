#include "Bench/Testing/PanelTestProject.h"

#include "Bench/Common.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterManagerElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/LinkElement.h"
#include "Bench/PanelElement.h"
#include "Bench/PanelFactoryElement.h"
#include "Bench/PanelPluginElement.h"
#include "Bench/PinElement.h"
#include "Bench/Project.h"
#include "Bench/RealInputPinElement.h"
#include "Bench/RealOutputPinElement.h"
#include "Bench/SlideElement.h"
#include "Bench/Testing/TestPlugins.h"
#include "Bench/TimerPanelBase.h"

#include "Weft/Core/AbstractOutputPin.h"
#include "Weft/Core/ComponentVersion.h"
#include "Weft/Core/FilterManager.h"
#include "Weft/Core/PinManager.h"

#include <Poco/Exception.h>

#include <QCoreApplication>
#include <QDir>
#include <QWidget>

#include <chrono>
#include <dlfcn.h>
#include <thread>

namespace Bench
{
namespace Testing
{

PanelTestProject::PanelTestProject(const char* applicationName) : _blocks(applicationName)
{
    FilterPluginElement* feeder =
        project()->createFilterPlugin("PanelFeeder", Weft::Core::ComponentVersion("1.0.0"));
    feeder->setPath(testPluginPath(Common::LibraryFilterPluginPrefix + "PanelFeeder-1.0.0" +
                                   Common::LibraryPluginPostfix));
    feeder->load();
    // A new flow runs; the tests run its passes themselves unless they start it.
    _blocks.flow()->stop();
    _slide = project()->createSlide("Panels");
}

PanelTestProject::~PanelTestProject()
{
    stop();
}

PanelPluginElement* PanelTestProject::loadPanels(const QString& name, const QString& version)
{
    _panels =
        project()->createPanelPlugin(name, Weft::Core::ComponentVersion(version.toStdString()));
    _panels->setPath(QCoreApplication::applicationDirPath() + "/" +
                     Common::LibraryPanelPluginPrefix + name + "-" + version +
                     Common::LibraryPluginPostfix);
    _panels->load();
    return _panels;
}

PanelElement* PanelTestProject::addPanel(const QString& type, const QString& name,
                                         PanelManager* manager)
{
    if (!_panels)
        throw Poco::IllegalStateException("No panel plug-in loaded");
    PanelFactoryElement* factory = _panels->getFactory(type);
    if (!factory)
        throw Poco::NotFoundException("No panel type " + type.toStdString());
    PanelElement* panel = (manager ? manager : project())->createPanel(name, factory);
    panel->enable();
    return panel;
}

FilterElement* PanelTestProject::addBlock(const QString& name, const QString& type)
{
    FilterPluginElement* plugin =
        project()->getFilterPlugin("PanelFeeder", Weft::Core::ComponentVersion("1.0.0"));
    FilterElement* block = _blocks.flow()->createFilter(
        name, plugin->getFactory(FilterFactoryElement::filterRefToName(type)));
    block->enable();
    return block;
}

FilterElement* PanelTestProject::addFeeder(const QString& name)
{
    return addBlock(name, "MatrixFeeder");
}

FilterElement* PanelTestProject::addImageFeeder(const QString& name)
{
    return addBlock(name, "ImageFeeder");
}

FilterElement* PanelTestProject::addRecorder(const QString& name)
{
    return addBlock(name, "MatrixRecorder");
}

FilterElement* PanelTestProject::addImageRecorder(const QString& name)
{
    return addBlock(name, "ImageRecorder");
}

LinkElement* PanelTestProject::record(PanelElement* panel, const QString& output,
                                      FilterElement* recorder)
{
    OutputPinElement* pin = panel->getOutputPin(output);
    if (!pin)
        throw Poco::NotFoundException("No output " + output.toStdString());
    return project()->createLink(pin, recorder->getInputPin("in"), false);
}

std::string PanelTestProject::receivedBy(const FilterElement* recorder)
{
    return recorder->getPropertyValue("Received");
}

int PanelTestProject::readsBy(const FilterElement* recorder)
{
    return std::stoi(recorder->getPropertyValue("Reads"));
}

LinkElement* PanelTestProject::feed(FilterElement* feeder, PanelElement* panel,
                                    const QString& input)
{
    RealInputPinElement* pin = panel->getInputPin(input);
    if (!pin)
        throw Poco::NotFoundException("No input " + input.toStdString());
    return project()->createLink(feeder->getOutputPin("out"), pin, false);
}

void PanelTestProject::feedPin(FilterElement* feeder, Weft::Core::AbstractInputPin& pin)
{
    feeder->getInternal()->getOutputPin("out").addTarget(pin);
}

void PanelTestProject::queue(FilterElement* feeder, const std::string& matrices)
{
    feeder->setProperty("Queue", matrices);
}

int PanelTestProject::sentBy(const FilterElement* feeder)
{
    return std::stoi(feeder->getPropertyValue("Sent"));
}

void PanelTestProject::runPass()
{
    if (!_blocks.main().processOne())
        throw Poco::IllegalStateException("Main runs on its own");
}

void PanelTestProject::runPasses(int count)
{
    for (int i = 0; i < count; ++i)
        runPass();
}

void PanelTestProject::start()
{
    _blocks.main().setMinPeriod(0);
    _blocks.main().start();
}

bool PanelTestProject::awaitSent(const FilterElement* feeder, int count) const
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (sentBy(feeder) < count)
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void PanelTestProject::stop()
{
    _blocks.main().stop();
}

TimerPanelBase* PanelTestProject::timerPanel(const PanelElement* panel)
{
    auto* timed = dynamic_cast<TimerPanelBase*>(panel->getInternalPanel());
    if (!timed)
        throw Poco::IllegalStateException("Not an enabled timer panel: " +
                                          panel->getElementName().toStdString());
    return timed;
}

void PanelTestProject::holdTimer(PanelElement* panel)
{
    setProperty(panel, "Enabled", "0");
}

void PanelTestProject::tick(PanelElement* panel)
{
    timerPanel(panel)->tick();
}

std::string PanelTestProject::pluginManifest(const QString& name, const QString& version)
{
    const QString path = QCoreApplication::applicationDirPath() + "/" +
                         Common::LibraryPanelPluginPrefix + name + "-" + version +
                         Common::LibraryPluginPostfix;
    void* handle = dlopen(path.toUtf8().constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        throw Poco::LibraryLoadException(dlerror());
    auto* manifest = reinterpret_cast<const char* (*)()>(dlsym(handle, "pluginManifest"));
    const std::string text = manifest ? manifest() : "";
    dlclose(handle);
    if (!manifest)
        throw Poco::NotFoundException("No pluginManifest in " + path.toStdString());
    return text;
}

std::vector<std::string> PanelTestProject::settingsOf(const PanelElement* panel)
{
    std::vector<std::string> settings;
    bool started = false;
    for (const auto& entry : panel->getPropertyValues())
    {
        started = started || entry.first == "Enabled";
        if (started)
            settings.push_back(entry.first.toStdString() + "=" + entry.second);
    }
    return settings;
}

std::string PanelTestProject::property(const PanelElement* panel, const QString& name)
{
    return panel->getPropertyValue(name);
}

void PanelTestProject::setProperty(PanelElement* panel, const QString& name,
                                   const std::string& text)
{
    panel->setProperty(name, text);
}

QString saveScreenshot(QWidget* widget, const QString& name)
{
    const QString folder = SCREENSHOT_FOLDER;
    QDir().mkpath(folder);
    const QString path = folder + "/" + name + ".png";
    if (!widget->grab().save(path))
        throw Poco::WriteFileException("Cannot save " + path.toStdString());
    return path;
}

} // namespace Testing
} // namespace Bench

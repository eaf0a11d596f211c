/*
 * Turns command line options and a project file into a build configuration, and has a build thread
 * carry it out. The option callbacks run before main() and leave their results in members, in the
 * VLTN_KESTREL_HOME environment variable and in the trust switch of ProjectTrust. main() then goes
 * in a fixed order: plug-ins, project, trust check, device block, configuration, sensors, build.
 * Bad input leaves as a Poco exception, while an untrusted project and a failed build give exit
 * codes of their own.
 */
#include "Bench/Makepilot.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/BuildThread.h"
#include "Bench/ConsoleTool.h"
#include "Bench/FilterElement.h"
#include "Bench/FilterFactoryElement.h"
#include "Bench/FilterPluginElement.h"
#include "Bench/KestrelHelper.h"
#include "Bench/Project.h"
#include "Bench/ProjectLoader.h"
#include "Bench/ProjectTrust.h"
#include "Bench/SensorBlockHelper.h"
#include "Bench/Settings.h"
#include "Hub/BlockDeviceBase.h"
#include "Hub/BlockSensorBase.h"
#include "Util/System/CodeTrust.h"
#include "Weft/Core/FileNameProperty.h"

#include <Poco/Environment.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/Util/OptionCallback.h>
#include <QCoreApplication>
#include <QFileInfo>

#include <iostream>

using Poco::Util::Option;
using Poco::Util::OptionCallback;

namespace Bench
{

Makepilot::Makepilot(QCoreApplication* application) : _pApplication(application)
{
    // Options are written as -f or --project on every platform, which is the form the help text
    // shows.
    setUnixOptions(true);
}

void Makepilot::defineOptions(Poco::Util::OptionSet& options)
{
    Application::defineOptions(options);
    options.addOption(Option("help", "h", "display help information on command line arguments")
                          .required(false)
                          .repeatable(false)
                          .callback(OptionCallback<Makepilot>(this, &Makepilot::handleHelp)));
    options.addOption(Option("project", "f", "Project to load")
                          .required(true)
                          .repeatable(false)
                          .argument("project", true)
                          .callback(OptionCallback<Makepilot>(this, &Makepilot::handleProject)));
    options.addOption(Option("sdkdir", "d", "SDK directory")
                          .required(true)
                          .repeatable(false)
                          .argument("sdkdir", true)
                          .callback(OptionCallback<Makepilot>(this, &Makepilot::handleSdkDir)));
    options.addOption(
        Option("plugindir", "p",
               "Plugin directory(ies) the tools must use. Paths must be concatenated in a single "
               "string separated with ';'")
            .required(false)
            .repeatable(true)
            .argument("paths", true)
            .callback(OptionCallback<Makepilot>(this, &Makepilot::handlePluginDir)));
    options.addOption(Option("clean", "c",
                             "If provided once, clean build output if build is successful. If "
                             "provided twice, always clean build output.")
                          .required(false)
                          .repeatable(true)
                          .callback(OptionCallback<Makepilot>(this, &Makepilot::handleClean)));
    options.addOption(Option("trust", "", "Build the project even when it is not trusted")
                          .required(false)
                          .repeatable(false)
                          .callback(OptionCallback<Makepilot>(this, &Makepilot::handleTrust)));
}

void Makepilot::handleHelp(const std::string&, const std::string&)
{
    _helpRequested = true;
    displayHelp();
    // Stopping here also skips the check for required options, so --help works without a project
    // and an SDK folder. main() is still called afterwards and returns at once because of the
    // flag.
    stopOptionsProcessing();
}

void Makepilot::handleProject(const std::string&, const std::string& value)
{
    const QString path = ConsoleTool::absolutePath(QString::fromStdString(value));
    // False for a folder as well as for a missing path, so both are refused before anything is
    // loaded.
    if (!QFileInfo(path).isFile())
        throw Poco::InvalidArgumentException("Could not find project: " + value);
    _projectPath = path.toStdString();
}

void Makepilot::handleSdkDir(const std::string&, const std::string& value)
{
    // The folder is checked for its "devices" subfolder before it goes into the environment, where
    // main() reads it back for the build environment.
    const QString path = ConsoleTool::absolutePath(QString::fromStdString(value));
    if (!QFileInfo(path + "/devices").isDir())
        throw Poco::InvalidArgumentException("Invalid SDK directory: " + value +
                                             " (cannot find 'devices' subdirectory)");
    // Absolute: loading the project moves the working folder.
    Poco::Environment::set("VLTN_KESTREL_HOME", path.toStdString());
}

void Makepilot::handlePluginDir(const std::string&, const std::string& value)
{
    // One value may name several folders and the option may be repeated: "-p a;b -p c" appends a,
    // b and c in that order. A folder that does not exist is left out without a message.
    for (const QString& directory : ConsoleTool::absolutePaths(ConsoleTool::splitPluginDirs(value)))
    {
        if (QFileInfo::exists(directory))
            _pluginDirs.append(directory);
    }
}

void Makepilot::handleTrust(const std::string&, const std::string&)
{
    // Set while the options are read, so it already holds when main() loads the project and checks
    // the trust.
    ProjectTrust::setTrustEverything(true);
}

void Makepilot::handleClean(const std::string&, const std::string&)
{
    // The first --clean sets _cleanOnSuccess, the second sets _cleanAlways as well, and a third
    // changes nothing.
    if (_cleanOnSuccess)
        _cleanAlways = true;
    else
        _cleanOnSuccess = true;
}

void Makepilot::displayHelp() const
{
    ConsoleTool::printHelp(
        options(), "makepilot",
        "--project <flow> --sdkdir <sdkdir> [--plugindir <plugindir>]... [--clean [--clean]] "
        "[--trust]",
        "This tool builds a minimal firmware from a flow.",
        "<flow>   \tpath to the .flow file to build\n"
        "<sdkdir>  \tpath to the SDK (e.g. kestrel subdirectory of Quillbench installation)\n"
        "<plugindir>  \tpath to the plugins directory (e.g. bin subdirectory of Quillbench "
        "installation)\n");
}

void Makepilot::loadProject(Project& project) const
{
    std::cout << "Loading \"" << _projectPath << "\"" << std::endl;
    ProjectLoader loader(&project);
    // Problems are collected by the loader and not thrown, so they must be asked for afterwards. A
    // single one is enough to refuse the project, and all of them are printed before the
    // exception.
    loader.load(QString::fromStdString(_projectPath));
    const QStringList errors = loader.getErrors();
    if (errors.isEmpty())
        return;
    for (const QString& error : errors)
        std::cerr << "ERROR: " << error.toStdString() << std::endl;
    throw Poco::InvalidArgumentException("Cannot read project");
}

FilterElement* Makepilot::findDevicePluginElement(const Project& project) const
{
    FilterPluginElement* plugin = nullptr;
    for (FilterPluginElement* candidate : project.getFilterPlugins())
    {
        // A device plug-in that is listed but not required by the project is passed over; of
        // several required ones the first in the list wins.
        if (KestrelHelper::isDevicePlugin(candidate) && candidate->isRequired())
        {
            plugin = candidate;
            break;
        }
    }
    if (!plugin)
        throw Poco::NotFoundException("Could not find device plugin");
    // Loaded before its factory is looked up and before the device object behind the block is
    // asked for.
    plugin->load();
    // The device block's type is named after its plug-in.
    const FilterFactoryElement* factory = plugin->findFactory(plugin->getElementName());
    // Shared by the two failures below: no factory or no instance of it, and an instance that is
    // not a FilterElement.
    const QString missing =
        "The project holds no device block of the device plugin " + plugin->getDisplayName();
    // The check for an empty set also protects the dereference of begin() below.
    if (!factory || factory->getInstances().isEmpty())
        throw Poco::NotFoundException(missing.toStdString());
    // With several device blocks, any one of them.
    auto* element = dynamic_cast<FilterElement*>(*factory->getInstances().begin());
    if (!element)
        throw Poco::NotFoundException(missing.toStdString());
    // A block that is disabled in the project is built all the same.
    element->enable();
    return element;
}

Hub::BlockDeviceBase& Makepilot::deviceBlockOf(const FilterElement* element)
{
    // The cast gives null both for a block without a device object and for one of another kind, so
    // either case throws and the caller gets a reference it need not check.
    auto* device = dynamic_cast<Hub::BlockDeviceBase*>(KestrelHelper::asDeviceBlock(element));
    if (!device)
        throw Poco::IllegalStateException("The block " + element->getElementName().toStdString() +
                                          " is not a device block");
    return *device;
}

void Makepilot::prepareSensors(BuildConfiguration& configuration, Hub::BlockDeviceBase& device)
{
    SensorBlockHelper::BlockSensorList sensors;
    SensorBlockHelper::getSensorBlocks(device, sensors);
    // A reference into the configuration: the inserts below change the configuration itself. As a
    // set it holds a type once, however many sensors share it.
    SensorTypeSet& types = configuration.getSensorTypes();
    for (const Hub::BlockSensorBase* sensor : sensors)
        types.insert(static_cast<int>(sensor->getSensorType()));
    const BuildEnvironment& environment = *configuration.getEnvironment();
    // Options that are not optional keep their value. The optional ones must all be off before the
    // values are gathered below, or a feature that happened to be on would count as chosen and
    // pull in what it requires.
    for (const auto& [id, option] : environment.getSensorOptionMap())
        if (option.isOptional())
            configuration.setSensorOption(id, option.getDisabledValue());
    // Back on: what the project's sensors and custom sensors need, and what
    // an option left on requires, as the build configuration dialog has it.
    // A firmware without them would not build, or not serve the project.
    BuildConfiguration::OptionValueMap chosen;
    // Takes the state after the switching off: an optional option enters with its disabled value,
    // and one the configuration has no value for enters with its default.
    for (const auto& [id, option] : environment.getSensorOptionMap())
        chosen[id] = configuration.getSensorOption(id, option.defaultValue);
    for (const SensorOption* option :
         configuration.getRequiredSensorOptions(configuration.getSelectedDesignerBlocks(), chosen))
        if (option->isOptional())
            configuration.setSensorOption(option->name, option->getEnabledValue());
}

int Makepilot::main(const std::vector<std::string>&)
{
    // Reached after --help too, when the project path and the SDK folder may never have been
    // given.
    if (_helpRequested)
        return 0;
    Settings settings;
    Project project;
    // Comes before the load, so that the plug-ins in the given folders are known when the project
    // names them.
    ConsoleTool::synchronizePlugins(project, _pluginDirs, logger());
    loadProject(project);
    // The build compiles and runs the tools on the folders and files the
    // project names, code or not: a project from elsewhere is built only
    // when trusted, as the application asks before its build.
    if (!Util::System::CodeTrust::isTrusted())
    {
        std::cerr << "ERROR: The firmware is not built: the project is not trusted (start with "
                     "--trust)"
                  << std::endl;
        return EXIT_NOPERM;
    }
    // Kept behind the trust check, since this loads the device plug-in and the build follows from
    // it.
    FilterElement* element = findDevicePluginElement(project);
    Hub::BlockDeviceBase& device = deviceBlockOf(element);
    // The kit's default SDK for the device, and the image extension its
    // block names, as the application takes them: the build checks for the
    // image the application would flash.
    BuildEnvironment environment(device.getFirmwareGenerator(),
                                 Poco::Environment::get("VLTN_KESTREL_HOME"),
                                 device.getFirmwareImagePathProperty().getFilter(), "");
    // The configuration works with a pointer to the environment, so the environment is declared
    // first and outlives it.
    BuildConfiguration configuration(&environment);
    // Must precede prepareSensors(), which reads and overrides the options and asks for the
    // selected blocks of this configuration.
    configuration.initialize(element);
    prepareSensors(configuration, device);
    return runBuild(configuration);
}

int Makepilot::runBuild(BuildConfiguration& configuration) const
{
    std::cout << "Launching build..." << std::endl;
    // No event loop runs: the outcome is read from the thread and its log.
    BuildThread thread(&configuration, _pApplication);
    // Why the build failed: a log of tools that ended well (the image not
    // made) or none at all (a template missing, a designer refused) would
    // not say. Written by the build thread, read once it has ended.
    QString failure;
    // The direct connection runs the lambda in the thread that emits the signal. A queued call
    // would wait for an event loop in this thread, which is blocked in wait(), and failure would
    // stay empty.
    QObject::connect(
        &thread, &BuildThread::taskFailed, &thread,
        [&failure](const QString& reason) { failure = reason; }, Qt::DirectConnection);
    thread.start(QThread::InheritPriority);
    // Nothing below may move above this: the result, the log and failure are complete once the
    // thread has ended, and failure has no lock of its own.
    thread.wait();
    const std::string buildDir = configuration.getBuildDirPath();
    if (!thread.hasSucceeded())
    {
        std::cout << "Build failed" << std::endl;
        // The log goes to standard output and the reason to standard error. Either can be missing,
        // so each is tested by itself.
        const Poco::File log(buildDir + "/build-err.log");
        if (log.exists())
        {
            Poco::FileInputStream text(log.path());
            Poco::StreamCopier::copyStream(text, std::cout);
            std::cout << std::endl;
        }
        if (!failure.isEmpty())
            std::cerr << "ERROR: " << failure.toStdString() << std::endl;
        if (!log.exists())
            std::cerr << "No build log available" << std::endl;
        // A single --clean keeps the folder of a failed build. The removal comes after the log has
        // been copied and its stream closed, because the log lies in that folder.
        if (_cleanAlways)
            removeBuildDir(buildDir);
        return 1;
    }
    std::cout << "Build succeeded" << std::endl;
    // Without --clean the build output stays; given once or twice, it goes after a success.
    if (_cleanAlways || _cleanOnSuccess)
        removeBuildDir(buildDir);
    return 0;
}

void Makepilot::removeBuildDir(const std::string& path)
{
    Poco::File folder(path);
    // A build that failed early may have made no folder, and removing a missing one would throw.
    // The argument true removes the contents as well.
    if (folder.exists())
        folder.remove(true);
}

} // namespace Bench

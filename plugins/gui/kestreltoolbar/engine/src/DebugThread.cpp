#include "Bench/DebugThread.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/BuildEnvironment.h"
#include "Hub/BlockDesignerBase.h"
#include "Util/System/BuildText.h"
#include "Weft/Core/Weft.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Logger.h>
#include <Poco/Mutex.h>
#include <Poco/Path.h>
#include <Poco/Process.h>
#include <Poco/Thread.h>
#include <Poco/Timestamp.h>

#include <QMetaObject>

namespace Bench
{

namespace
{

// The last IDE started by any request, while it may still run.
Poco::FastMutex sIdeMutex;
std::unique_ptr<Poco::ProcessHandle> sIdeProcess; // guarded by sIdeMutex

Poco::ProcessHandle launch(const DebugThread::Command& command)
{
    return Poco::Process::launch(command.program, command.arguments, command.workingDir);
}

// The exit code; -1 once timeoutMs has passed (negative: no limit) and the
// process has been killed.
int waitForExit(Poco::ProcessHandle& handle, int timeoutMs)
{
    if (timeoutMs < 0)
        return handle.wait();
    const Poco::Timestamp start;
    for (;;)
    {
        const int code = handle.tryWait();
        if (code != -1)
            return code;
        if (start.elapsed() >= Poco::Timestamp::TimeDiff(timeoutMs) * 1000)
        {
            Poco::Process::kill(handle);
            handle.wait();
            return -1;
        }
        Poco::Thread::sleep(20);
    }
}

// Keeps handle as the running IDE, dropping the one before.
void keepIdeProcess(Poco::ProcessHandle handle)
{
    Poco::FastMutex::ScopedLock lock(sIdeMutex);
    sIdeProcess = std::make_unique<Poco::ProcessHandle>(handle);
}

std::string directoryText(const std::string& path)
{
    return Poco::Path::forDirectory(path).toString();
}

} // namespace

DebugThread::DebugThread(BuildConfiguration* configuration, BuildDebugger* debugger,
                         QObject* parent, int importTimeoutMs)
    : QThread(parent), _importTimeoutMs(importTimeoutMs)
{
    poco_check_ptr(configuration);
    poco_check_ptr(debugger);
    const BuildEnvironment& environment = *configuration->getEnvironment();
    _sdkPath = directoryText(environment.getSdkPath());
    _compilerPath = directoryText(environment.getCompilerPath());
    _firmwareName = configuration->getFirmwareName();
    _buildDir = configuration->getBuildDirPath();
    _buildFolder = directoryText(_buildDir);
    _binaryDir = configuration->getBinaryDirPath();
    _jlinkLocation = debugger->getJlinkLocation();
    _eclipsePath = debugger->getEclipseApplicationPath();
    _isKx51xx = environment.isKx51xxDevice();
    _hasCustomIde = environment.hasCustomIde();
    for (const Hub::BlockDesignerBase* designer : configuration->getSelectedDesignerBlocks())
        designer->getIncludeDirectories(_designerIncludeDirs);
    resolveSdkCommands(*configuration);
}

DebugThread::~DebugThread()
{
    wait();
}

void DebugThread::resolveSdkCommands(BuildConfiguration& configuration)
{
    if (!_hasCustomIde)
        return;
    BuildEnvironment::VariableMap variables;
    BuildEnvironment::appendGlobalProjectVars(variables);
    variables["_PROJECT_SOURCE_DIR_"] = _buildDir;
    variables["_PROJECT_OUTPUT_DIR_"] = _binaryDir;
    variables["_PROJECT_NAME_"] = _firmwareName;
    variables["_SETTINGS_IDE_PATH_"] = Poco::Path(_eclipsePath).toString();
    variables["_SETTINGS_JLINK_PATH_"] =
        _jlinkLocation.empty() ? _jlinkLocation : Poco::Path(_jlinkLocation).toString();
    // A broken sdk.properties is reported by the run, in the order of its steps.
    try
    {
        // The SDK's commands may hand these to make or a shell as they are.
        Util::System::BuildText::check(_buildDir, "Build folder '" + _buildDir + "'");
        Util::System::BuildText::check(_binaryDir, "Output folder '" + _binaryDir + "'");
        Util::System::BuildText::check(_firmwareName, "Firmware name '" + _firmwareName + "'");
        const BuildEnvironment& environment = *configuration.getEnvironment();
        for (auto [command, get] : {std::make_pair(&_pIdeCfg, &BuildEnvironment::getCommandIdeCfg),
                                    std::make_pair(&_pIdeRun, &BuildEnvironment::getCommandIdeRun)})
        {
            auto found = std::make_unique<Command>();
            found->workingDir = _buildDir;
            if ((environment.*get)(variables, found->program, found->arguments, found->workingDir))
                *command = std::move(found);
        }
    }
    catch (const Poco::Exception& e)
    {
        _pCommandError.reset(e.clone());
    }
}

void DebugThread::release(int waitMs)
{
    // From here a failure has no receiver: the log tells it.
    _released = true;
    disconnect(this, &DebugThread::taskFinished, nullptr, nullptr);
    disconnect(this, &DebugThread::taskFailed, nullptr, nullptr);
    setParent(nullptr);
    if (wait(waitMs))
    {
        delete this;
        return;
    }
    connect(this, &QThread::finished, this, &QObject::deleteLater);
    // It may have ended between the wait and the connection.
    if (isFinished())
        deleteLater();
}

void DebugThread::run()
{
    try
    {
        Poco::File(_binaryDir).createDirectories();
        if (_isKx51xx)
            generateIdeProject();
        launchIde();
        emit taskFinished();
        return;
    }
    catch (const Poco::Exception& e)
    {
        if (_released)
            Weft::Core::Weft::logger().error("Debugging failed: " + e.displayText());
        emit taskFailed(QString::fromStdString(e.displayText()));
    }
    catch (const std::exception& e)
    {
        if (_released)
            Weft::Core::Weft::logger().error(std::string("Debugging failed: ") + e.what());
        emit taskFailed(QString::fromStdString(e.what()));
    }
}

bool DebugThread::isIdeRunning()
{
    Poco::FastMutex::ScopedLock lock(sIdeMutex);
    // tryWait also reaps an IDE that has ended, which a plain liveness test
    // would see as running for ever; a reaped one is dropped.
    if (sIdeProcess && sIdeProcess->tryWait() == -1)
        return true;
    sIdeProcess.reset();
    return false;
}

void DebugThread::launchIde()
{
    if (isIdeRunning())
        throw Poco::RuntimeException("External IDE is already running.");
    if (!_hasCustomIde)
    {
        importAndLaunchEclipse();
        return;
    }
    if (_pCommandError)
        _pCommandError->rethrow();
    Poco::Logger& logger = Weft::Core::Weft::logger();
    if (_pIdeCfg)
    {
        logger.information("Configuring external IDE...");
        Poco::ProcessHandle handle = launch(*_pIdeCfg);
        // Bounded like the import: a hung configuration would hold the request for ever.
        const int code = waitForExit(handle, _importTimeoutMs);
        if (code != 0)
        {
            std::string commandLine = _pIdeCfg->program;
            for (const std::string& argument : _pIdeCfg->arguments)
                commandLine += " " + argument;
            logger.error("Fail to configure external IDE. Command: " + commandLine +
                         (code == -1 ? " did not end within " + std::to_string(_importTimeoutMs) +
                                           " ms: stopped"
                                     : " exited with value: " + std::to_string(code)));
            throw Poco::RuntimeException("Error while configuring IDE.");
        }
    }
    if (_pIdeRun)
    {
        logger.information("Launching external IDE...");
        keepIdeProcess(launch(*_pIdeRun));
    }
}

void DebugThread::importAndLaunchEclipse()
{
    const std::string workspace = _sdkPath + "build";
    const Command import{_eclipsePath,
                         {"-nosplash", "-application",
                          "org.eclipse.cdt.managedbuilder.core.headlessbuild", "-data", workspace,
                          "-importAll", _buildDir},
                         _sdkPath};
    Poco::ProcessHandle handle = launch(import);
    // A hung import would hold the request for ever.
    if (waitForExit(handle, _importTimeoutMs) != 0)
        throw Poco::RuntimeException("Cannot import Eclipse project");
    keepIdeProcess(launch(Command{_eclipsePath, {"-data", workspace}, _sdkPath}));
}

} // namespace Bench

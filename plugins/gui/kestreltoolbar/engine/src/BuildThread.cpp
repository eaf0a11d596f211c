// The build thread's run and the tools it starts: make or the generator's
// command, the size tool and the SDK's summary command.
#include "Bench/BuildThread.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildEnvironment.h"
#include "Bench/FilterElement.h"
#include "EarlierImage.h"
#include "Hub/FirmwareGeneratorBase.h"
#include "TextFiles.h"
#include "Util/System/ExceptionText.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/StringTokenizer.h>

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTextStream>

#include <optional>
#include <vector>

namespace Bench
{

namespace
{

// In bytes, 65024 in decimal. runMake compares with >=, so an image of 65023 bytes passes and one
// of 65024 is refused.
const std::int64_t sFlashLimit = 0xFE00;

QStringList toQStringList(const BuildThread::StringList& texts)
{
    QStringList list;
    for (const std::string& text : texts)
        list << QString::fromStdString(text);
    return list;
}

// Drops the folder and the last suffix only: "/opt/x/tool.v2.exe" gives "tool.v2".
std::string programName(const std::string& program)
{
    return QFileInfo(QString::fromStdString(program)).completeBaseName().toStdString();
}

// Fills in the first "%1" only; text without the marker comes back unchanged.
std::string arg(std::string text, const std::string& value)
{
    const auto at = text.find("%1");
    if (at != std::string::npos)
        text.replace(at, 2, value);
    return text;
}

std::string arg(const std::string& text, const std::string& first, const std::string& second)
{
    std::string result = arg(text, first);
    const auto at = result.find("%2");
    if (at != std::string::npos)
        result.replace(at, 2, second);
    return result;
}

// crashText names the program (%1) and the reason (%2) of a crash.
void checkExit(const QProcess& process, const std::string& name, const char* crashText)
{
    // Tested first, because the exit code has no meaning after a crash.
    if (process.exitStatus() != QProcess::NormalExit)
        throw Poco::RuntimeException(arg(crashText, name, process.errorString().toStdString()));
    if (process.exitCode() != 0)
        throw Poco::RuntimeException(
            arg("An error occurred when executing '%1' process (exit code: %2)", name,
                std::to_string(process.exitCode())));
}

// Zero stands for a missing or unreadable field, so short output from the size tool yields zeros
// rather than an exception.
std::int64_t fieldAt(const std::vector<std::string>& fields, std::size_t index)
{
    if (index >= fields.size())
        return 0;
    try
    {
        return std::stoll(fields[index]);
    }
    catch (const std::exception&)
    {
        return 0; // not a number
    }
}

} // namespace

BuildThread::BuildThread(BuildConfiguration* configuration, QObject* parent, int buildTimeoutMs,
                         int summaryTimeoutMs)
    : QThread(parent), _pConfiguration(configuration), _buildTimeoutMs(buildTimeoutMs),
      _summaryTimeoutMs(summaryTimeoutMs),
      _processEnvironment(QProcessEnvironment::systemEnvironment())
{
    poco_check_ptr(configuration);
}

// run uses the members, so they must outlive it; destroying a QThread that still runs would also
// end the program.
BuildThread::~BuildThread()
{
    wait();
}

// Ends with either taskFinished or taskFailed. No exception may leave this method, as nothing
// above it on the thread would catch it, so the steps report failure by throwing and the handler
// turns that into the signal.
void BuildThread::run()
{
    _success = false;
    // Declared outside the try block so that the handler can reach it, and empty until the checks
    // have passed: if a check fails there is nothing to put back.
    std::optional<EarlierImage> earlier;
    try
    {
        emit taskLog("Configuring files...");
        checkOptionValues();
        checkProjectText();
        // Has to precede configureFiles and the build, which may replace the image that a failure
        // must bring back.
        earlier.emplace(*_pConfiguration);
        configureFiles();
        emit taskLog("Building firmware...");
        buildFirmware();
        checkFirmwareImage();
        retrieveBuildSummary();
        // Dropped only after the summary, so a failing size tool or summary command also brings
        // the earlier image back.
        earlier->drop();
        // Set before the signal, so a slot called directly from it already reads the build as
        // successful.
        _success = true;
        emit taskFinished();
        return;
    }
    catch (...)
    {
        std::string reason =
            Util::System::describeException(std::current_exception(), "Unknown exception");
        // Guarded on its own, so a failed restore adds to the first reason and does not hide it.
        try
        {
            if (earlier)
                earlier->restore();
        }
        catch (...)
        {
            reason += "; the earlier firmware image could not be put back: " +
                      Util::System::describeException(std::current_exception());
        }
        emit taskFailed(QString::fromStdString(reason));
    }
}

// A kx51 device is built by make in the build folder; for others the generator supplies the
// program, its arguments and its working folder.
void BuildThread::buildFirmware()
{
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    if (environment.isKx51xxDevice())
    {
        runMake();
        return;
    }
    std::string program, workingDir;
    Hub::FirmwareGeneratorBase::FileList arguments;
    environment.getFirmwareGenerator()->getFirmwareBuildCommand(_pConfiguration->getFirmwareName(),
                                                                _pConfiguration->getBuildDirPath(),
                                                                program, arguments, workingDir);
    executeCommand(program, StringList(arguments.begin(), arguments.end()), workingDir);
}

void BuildThread::checkFirmwareImage() const
{
    // A tool that ends well without the image leaves nothing to flash.
    const std::string image = _pConfiguration->getBuildFirmwarePath();
    if (!Poco::File(image).exists())
        throw Poco::FileNotFoundException("The build did not make the firmware image", image);
}

// Shared by the build and summary tools, so the start of either may take up to the build's time
// limit. The name serves only the error text.
void BuildThread::startProcess(QProcess& process, const std::string& program,
                               const StringList& arguments, const std::string& name)
{
    process.setProcessEnvironment(_processEnvironment);
    process.start(QString::fromStdString(program), toQStringList(arguments), QIODevice::ReadWrite);
    // Without this a missing program would wait out the time limit.
    if (!process.waitForStarted(_buildTimeoutMs))
        throw Poco::RuntimeException("Cannot start '" + name +
                                     "': " + process.errorString().toStdString());
}

// Runs a tool to its end, with its output in build-out.log and build-err.log in the working
// folder; each run overwrites both. Throws if it cannot start, takes too long, crashes or returns
// a code other than 0.
void BuildThread::executeCommand(const std::string& program, const StringList& arguments,
                                 const std::string& workingDir)
{
    const std::string name = programName(program);
    emit taskLog(QString::fromStdString("Executing '" + name + "' command"));
    const QString folder = QString::fromStdString(workingDir);
    const std::string errorLog = (folder + "/build-err.log").toStdString();
    QProcess process;
    process.setWorkingDirectory(folder);
    process.setStandardOutputFile(folder + "/build-out.log", QIODevice::Truncate);
    process.setStandardErrorFile(QString::fromStdString(errorLog), QIODevice::Truncate);
    startProcess(process, program, arguments, name);
    if (!process.waitForFinished(_buildTimeoutMs))
    {
        process.kill();
        // kill only asks for the end; waiting makes sure the process is gone before its QProcess
        // is destroyed.
        process.waitForFinished(-1);
        throw Poco::RuntimeException(
            arg("Compilation is taking too long. Aborting process '%1'.", name));
    }
    // Logged before the exit check, so the tool's own messages are seen when it fails too.
    emit taskLog(QString::fromStdString(readTextFile(errorLog)));
    checkExit(process, name, "Aborting execution of '%1' process: %2");
    emit taskLog(QString::fromStdString(arg("Execution of '%1' successful", name)));
}

void BuildThread::runMake()
{
    // Ends with a slash, so the tool path can be appended as it is.
    const std::string sdk = _pConfiguration->getEnvironment()->getSdkPath();
    // The SDK's own make when it brings one.
    const std::string ownMake = sdk + "tools/make";
    const std::string make = Poco::File(ownMake).exists() ? ownMake : "make";
    // The size it measures is this build's, not one an earlier build left.
    Poco::File measured(_pConfiguration->getTemporaryImagePath());
    if (measured.exists())
        measured.remove();
    executeCommand(make, {"all", "-s"}, _pConfiguration->getBuildDirPath());
    // Can be judged only after make, which has to write the image anew because the old one was
    // removed above.
    if (_pConfiguration->getTemporaryImageSize() >= sFlashLimit)
        throw Poco::RuntimeException("FLASH is full");
}

void BuildThread::retrieveBuildSummary()
{
    const BuildEnvironment& environment = *_pConfiguration->getEnvironment();
    if (environment.isKx51xxDevice())
    {
        emit taskLog(QString::fromStdString(getSizeSummary()));
        return;
    }
    BuildEnvironment::VariableMap variables;
    // Comes before the project's own variables, so those would win if a name occurred in both.
    BuildEnvironment::appendGlobalProjectVars(variables);
    variables["_PROJECT_SOURCE_DIR_"] = _pConfiguration->getBuildDirPath();
    variables["_PROJECT_OUTPUT_DIR_"] = _pConfiguration->getBinaryDirPath();
    variables["_PROJECT_NAME_"] = _pConfiguration->getFirmwareName();
    std::string program;
    std::vector<std::string> arguments;
    std::string workingDir = _pConfiguration->getBuildDirPath();
    // An SDK without this command is no error: the build ends successfully without a summary.
    if (!environment.getCommandBuildSummary(variables, program, arguments, workingDir))
        return;

    emit taskLog("Retrieving build summary...");
    const std::string name = programName(program);
    emit taskLog(QString::fromStdString("Executing '" + name + "' command"));
    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(workingDir));
    // Puts the error output into the same channel, so the one readAll below gets both.
    process.setProcessChannelMode(QProcess::MergedChannels);
    startProcess(process, program, StringList(arguments.begin(), arguments.end()), name);
    if (!process.waitForFinished(_summaryTimeoutMs))
    {
        process.kill();
        process.waitForFinished(-1);
        throw Poco::RuntimeException(arg("Timeout. Aborting process '%1'.", name));
    }
    emit taskLog(QString::fromUtf8(process.readAll()));
    checkExit(process, name, "Process '%1' did not exit normally: %2");
}

// Runs the size tool on the .elf file and reads its table back from a log file, which is removed
// afterwards. Prefers the tool in the kit's toolchain and otherwise leaves the search to the
// system's path.
std::string BuildThread::getSizeSummary()
{
    const std::string toolchain = _pConfiguration->getEnvironment()->getCompilerPath();
    const std::string ownSize = toolchain + "bin/arm-none-eabi-size";
    const std::string program = Poco::File(ownSize).exists() ? ownSize : "arm-none-eabi-size";
    const std::string name = programName(program);
    const std::string binaryDir = _pConfiguration->getBinaryDirPath();
    const QString log = QString::fromStdString(binaryDir + "size.log");

    QProcess process;
    process.setWorkingDirectory(QString::fromStdString(binaryDir));
    process.setStandardOutputFile(log, QIODevice::Truncate);
    process.setStandardErrorFile(QProcess::nullDevice());
    // A tool that cannot start fails the build: an empty summary would pass for success.
    startProcess(process, program, {binaryDir + _pConfiguration->getFirmwareName() + ".elf"}, name);
    if (!process.waitForFinished(_summaryTimeoutMs))
    {
        // A killed process counts as crashed, so checkExit below turns the time-out into an
        // exception.
        process.kill();
        process.waitForFinished(-1);
    }
    checkExit(process, name, "Aborting execution of '%1' process: %2");

    QFile file(log);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::string();
    QTextStream in(&file);
    in.readLine(); // the column header of the Berkeley format
    const Poco::StringTokenizer tokens(in.readLine().toStdString(), " \t",
                                       Poco::StringTokenizer::TOK_IGNORE_EMPTY);
    const std::vector<std::string> fields(tokens.begin(), tokens.end());
    // Closed first, since an open file cannot be removed on each platform.
    file.close();
    file.remove();
    // The data section counts twice, as it is stored in flash and copied to RAM at start. For
    // "1000 200 300" RAM is 200 + 300 = 500 and ROM 1000 + 200 = 1200, with 65535 - 1200 = 64335
    // bytes remaining.
    const std::int64_t text = fieldAt(fields, 0);
    const std::int64_t data = fieldAt(fields, 1);
    const std::int64_t bss = fieldAt(fields, 2);
    std::string summary = "Firmware RAM size: " + std::to_string(data + bss) +
                          " bytes\nFirmware ROM size: " + std::to_string(text + data) + " bytes";
    if (_pConfiguration->getEnvironment()->isKx51xxDevice())
        summary += " (" + std::to_string(65535 - text - data) + " bytes remaining)";
    return summary;
}

std::string BuildThread::escapeSpaces(const std::string& path)
{
    std::string escaped;
    for (char c : path)
    {
        if (c == ' ')
            escaped += '\\';
        escaped += c;
    }
    return escaped;
}

// With build folder "/my work/b", "/my work/b/src/a.c" becomes "src/a.c". A path without a blank
// or outside the folder comes back unchanged, and blanks within the relative part stay.
std::string BuildThread::sourceWord(const std::string& source, const std::string& buildDir)
{
    if (source.find(' ') == std::string::npos)
        return source;
    // Make runs in the build folder: what lies in it is named from there,
    // without the blanks of the folder's own path.
    const std::string folder = Poco::Path::forDirectory(buildDir).toString();
    // Both paths go through Poco::Path to get the same form. The folder ends with a slash, so
    // "/w/b2/a.c" does not match "/w/b", and the length test leaves at least one character for
    // front below.
    const std::string path = Poco::Path(source).toString();
    if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0)
        return source;
    const std::string relative = path.substr(folder.size());
    // A leading dash would make a tool read the name as an option.
    return relative.front() == '-' ? "./" + relative : relative;
}

// Only the base name is used: "src/a.c" in build folder "/b" gives "/b/bin/a.obj". Sources built
// together therefore need different base names.
std::string BuildThread::objectFilePath(const std::string& source, const std::string& buildDir)
{
    Poco::Path path;
    path.parseDirectory(buildDir);
    path.pushDirectory("bin");
    path.setFileName(Poco::Path(source).getBaseName() + ".obj");
    return path.toString();
}

std::string BuildThread::readTextFile(const std::string& path)
{
    return TextFiles::read(path);
}

void BuildThread::writeTextFile(const std::string& path, const std::string& text)
{
    TextFiles::write(path, text);
}

} // namespace Bench

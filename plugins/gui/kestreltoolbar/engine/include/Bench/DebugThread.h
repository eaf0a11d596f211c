// One debug request on a thread of its own: makes the build's output
// folder, writes the IDE project of a KX51xx build (project, settings and
// the J-Link launch file) from the SDK's templates, then starts the IDE:
// the SDK's own commands when it names them, else Eclipse after a headless
// import. Reports through queued signals, exactly one of taskFinished and
// taskFailed. Everything it uses of the configuration and the tool
// locations is copied when it is made (GUI thread), so a run that outlives
// its dialog reads nothing the dialog's caller may free.
#pragma once

#include "Bench/KestrelBuildExport.h"

#include <QString>
#include <QThread>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Poco
{
class Exception;
}

namespace Bench
{

class BuildConfiguration;
class BuildDebugger;

class KESTREL_BUILD_API DebugThread : public QThread
{
    Q_OBJECT

public:
    static const int DefaultImportTimeoutMs = 600000;

    // A program started by the request: path, arguments, working folder.
    struct Command
    {
        std::string program;
        std::vector<std::string> arguments;
        std::string workingDir;
    };

    DebugThread(BuildConfiguration* configuration, BuildDebugger* debugger,
                QObject* parent = nullptr, int importTimeoutMs = DefaultImportTimeoutMs);
    // Waits for the run to end.
    ~DebugThread() override;

    // Ends the caller's ownership and its signals (a failure from then on
    // goes to the engine log): deleted at once when the run ends within
    // waitMs, else by the owning thread's event loop once the run has ended
    // on its own.
    void release(int waitMs = 1000);

    // Whether the IDE started by the last request still runs.
    static bool isIdeRunning();

    void generateIdeProject();
    void launchIde();
    void importAndLaunchEclipse();

    // The text as XML character data: '"', '&', '<', '>' as entities, the
    // rest unchanged; Poco::XML::XMLException "Invalid character token."
    // for a control character other than tab, carriage return and line feed.
    static std::string xmlEscape(const std::string& text);

signals:
    void taskFinished();
    void taskFailed(const QString& sReason);

protected:
    void run() override;

private:
    void resolveSdkCommands(BuildConfiguration& configuration);
    std::string findCompilerIncludeDir() const;

    // Copies of the request, read only by the run.
    std::string _sdkPath;      // ends with "/"
    std::string _compilerPath; // ends with "/"
    std::string _firmwareName;
    std::string _buildDir;
    std::string _buildFolder; // the same, ending with "/"
    std::string _binaryDir;
    std::string _jlinkLocation;
    std::string _eclipsePath;
    bool _isKx51xx;
    bool _hasCustomIde;
    // Each selected designer's IncludeDir and SourceDir, absolute.
    std::vector<std::string> _designerIncludeDirs;
    std::unique_ptr<Command> _pIdeCfg; // null when the SDK has none
    std::unique_ptr<Command> _pIdeRun;
    std::unique_ptr<Poco::Exception> _pCommandError; // the SDK's commands could not be read
    int _importTimeoutMs; // the Eclipse import and the SDK's "ide-cfg" command
    std::atomic<bool> _released{false};
};

} // namespace Bench

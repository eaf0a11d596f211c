// One firmware build on a thread of its own: configure the files (the C of
// the custom sensors and embeddable groups, the configuration headers and
// the Makefile, or the device generator's project), build (make, or the
// generator's command), check that it made the firmware image the flash
// dialog takes, and report the RAM and ROM sizes or the SDK's summary. The
// image an earlier build left counts for nothing: it is set aside while the
// build runs and put back only when the build fails (EarlierImage).
// Reports only through queued signals: taskLog for progress, then exactly
// one of taskFinished and taskFailed. The configuration and the project
// must stay as they are while it runs.
#pragma once

#include "Bench/KestrelBuildExport.h"
#include "Util/System/BuildText.h"

#include <QProcessEnvironment>
#include <QString>
#include <QThread>

#include <list>
#include <map>
#include <set>
#include <string>

class QProcess;

namespace Bench
{

class BuildConfiguration;
class ScopedGroupDesigners;

class KESTREL_BUILD_API BuildThread : public QThread
{
    Q_OBJECT

public:
    using StringList = std::list<std::string>;
    using StringMap = std::map<std::string, std::string>;

    static const int DefaultBuildTimeoutMs = 600000;
    static const int DefaultSummaryTimeoutMs = 120000;

    // Tools started later get the process environment as it is now.
    BuildThread(BuildConfiguration* configuration, QObject* parent = nullptr,
                int buildTimeoutMs = DefaultBuildTimeoutMs,
                int summaryTimeoutMs = DefaultSummaryTimeoutMs);
    // Waits for the build to end.
    ~BuildThread() override;

    bool hasSucceeded() const { return _success; }

    // Every blank as "\ ", which make reads in a target or prerequisite and
    // the shell in a recipe; what else make would read as syntax never gets
    // this far (checkProjectText).
    static std::string escapeSpaces(const std::string& path);
    // source as the kit's rule gets it: as it is, or where it holds a blank
    // and lies in buildDir, relative to buildDir (where make runs). The
    // rule's "$<" drops make's escapes, so a blank left splits the source.
    static std::string sourceWord(const std::string& source, const std::string& buildDir);
    // <buildDir>/bin/<base name of source>.obj
    static std::string objectFilePath(const std::string& source, const std::string& buildDir);

signals:
    void taskLog(QString sLog);
    void taskFinished();
    void taskFailed(QString sReason);
    void fileGenerated(QString file, bool editable);

protected:
    void run() override;

private:
    // Once the checks passed.
    void configureFiles();
    void checkOptionValues() const;
    // Poco::InvalidArgumentException "<what> holds '<c>': not allowed in a
    // firmware build" for a path or name of the project, its blocks or the
    // SDK that make or a shell would read as syntax, "<what> begins with
    // '-'" for one a tool would read as an option; the configuration
    // dialog's rules for the firmware name and suffix.
    void checkProjectText() const;
    // sourceBlanks: Refused where the kit's rule hands a source to the
    // compiler as make's "$<", which drops the escapes.
    static void checkListedPaths(const StringList& sources, const StringList& includeDirs,
                                 const StringList& libraries,
                                 Util::System::BuildText::Blanks sourceBlanks);
    void buildFirmware();
    // Poco::FileNotFoundException naming the image the flash dialog takes
    // when the build's tools did not make it.
    void checkFirmwareImage() const;
    void retrieveBuildSummary();
    void executeCommand(const std::string& program, const StringList& arguments,
                        const std::string& workingDir);
    void runMake();
    std::string getSizeSummary();
    void generateEmbeddableSources(ScopedGroupDesigners& designers);
    void cleanGeneratedSources();
    void writeManifest(const std::set<std::string>& before);
    void collectSourceFiles(StringList& sources);
    void collectIncludeDirs(StringList& directories) const;
    void collectLibraries(StringList& libraries) const;
    void collectFirmwareConfig(StringMap& config);
    void collectSensorConfig(StringMap& config);
    static std::string readTextFile(const std::string& path);
    static void writeTextFile(const std::string& path, const std::string& text);
    // One log line naming the placeholders a header template keeps.
    void warnOfPlaceholdersLeft(const std::string& text, const std::string& templatePath);
    void generateFwConfigHeader();
    void generateSensorConfigHeader();
    void generateMakefile();
    // Starts program with the thread's environment; "Cannot start '<name>':
    // <reason>" when it cannot be.
    void startProcess(QProcess& process, const std::string& program, const StringList& arguments,
                      const std::string& name);
    void recordGenerated(const std::string& path);

    BuildConfiguration* _pConfiguration;
    StringList _groupSources;
    StringList _groupIncludeDirs;
    StringList _groupObjects;
    bool _success = false;
    int _buildTimeoutMs;
    int _summaryTimeoutMs;
    QProcessEnvironment _processEnvironment;
    // Names of the files this configure step generated in the build folder.
    std::set<std::string> _generatedFiles;
};

} // namespace Bench

// A debug request on its thread: the IDE project written from small SDK
// templates (include paths, the three-level launch mementos, the filled
// placeholders), the headless import and the start of Eclipse played by a
// stand-in, and the SDK's own IDE commands.
#include "KestrelBuildFixture.h"

#include "Bench/BuildConfiguration.h"
#include "Bench/BuildDebugger.h"
#include "Bench/DebugThread.h"
#include "Bench/Testing/StandInTool.h"
#include "Hub/BlockDesignerBase.h"
#include "WeftTest/LogCapture.h"

#include <Poco/File.h>
#include <Poco/FileStream.h>
#include <Poco/StreamCopier.h>
#include <Poco/XML/XMLException.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>

namespace Bench
{
namespace Testing
{

class DebugThreadTest : public KxTestFixture
{
protected:
    struct Outcome
    {
        // True when taskFinished came exactly once.
        bool finished = false;
        // The reason given by taskFailed, or empty when the request did not fail.
        QString failure;
    };

    void SetUp() override
    {
        _eclipse = _tools.path() + "eclipse/eclipse";
        _debugger.setEclipseLocation(_tools.path() + "eclipse");
        _debugger.setJlinkLocation("/opt/jlink");
        _configuration.setFirmwareName("fw");
    }
    // An IDE left running would refuse the next test's request.
    void TearDown() override
    {
        EXPECT_TRUE(QTest::qWaitFor([] { return !DebugThread::isIdeRunning(); }, 10000));
    }

    // The SDK's IDE project templates, small but with what the generator needs.
    void writeIdeTemplates()
    {
        // The compiler's tool line has to be in the template, because the include paths are
        // inserted right after it.
        _kit.write("config/.cproject.in", "<cproject name=\"@PROJECT_NAME@\">\n" + toolLine() +
                                              "\n</tool>\n</cproject>\n");
        _kit.write("config/.project.in", "<projectDescription>@PROJECT_NAME@</projectDescription>");
        _kit.write("config/.settings/language.settings.xml", "<language/>\n");
        // This name has no .in at its end: the file has no placeholders and is expected unchanged
        // in the project.
        _kit.write("config/.settings/xgd.gnuarmeclipse.managedbuild.cross.prefs.in",
                   "toolchain.path=@TOOLCHAIN_PATH@\n");
        // The "src" attribute holds a whole XML document as escaped text, with an empty list of
        // source containers. The folders are expected inside that list, so they end up nested in
        // an attribute's value.
        _kit.write("config/Kestrel.launch.in",
                   "<launchConfiguration>"
                   "<stringAttribute key=\"src\" value=\"&lt;?xml version=&quot;1.0&quot;?&gt;"
                   "&lt;sourceLookupDirector&gt;&lt;sourceContainers&gt;"
                   "&lt;/sourceContainers&gt;&lt;/sourceLookupDirector&gt;\"/>"
                   "<stringAttribute key=\"gdb\" value=\"@JLINK_PATH@/JLinkGDBServerCLExe\"/>"
                   "<stringAttribute key=\"sdk\" value=\"@SDK_PATH@\"/>"
                   "<stringAttribute key=\"toolchain\" value=\"@TOOLCHAIN_PATH@\"/>"
                   "<stringAttribute key=\"program\" value=\"@PROJECT_NAME@/@OUTPUTNAME@.elf\"/>"
                   "</launchConfiguration>");
    }
    // Used for the template and again for the expected project file, so the two cannot drift
    // apart.
    static std::string toolLine()
    {
        return "<tool id=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler.1784730686\" "
               "name=\"Cross ARM C Compiler\" "
               "superClass=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler\">";
    }

    // A selected custom sensor designer with the given folders ("" for none).
    void selectDesigner(const QString& name, const std::string& include, const std::string& source)
    {
        auto* designer = dynamic_cast<Hub::BlockDesignerBase*>(
            _kx.add(_kx.main(), name, "CustomSensorDesigner")->getInternalFilter());
        // Pairs each folder with its property. An empty folder leaves the property untouched, and
        // any other is created before it is set.
        for (const auto& [folder, property] :
             {std::make_pair(include, &designer->getIncludeDirProperty()),
              std::make_pair(source, &designer->getSourceDirProperty())})
            if (!folder.empty())
            {
                Poco::File(folder).createDirectories();
                property->set(folder);
            }
        _configuration.addSelectedDesignerBlock(designer);
    }

    // Runs one request from start to end and gives its outcome. A test with a hanging import
    // passes a short limit.
    Outcome runRequest(int importTimeoutMs = DebugThread::DefaultImportTimeoutMs)
    {
        DebugThread thread(&_configuration, &_debugger, nullptr, importTimeoutMs);
        // The spies are connected before the thread starts, or an early signal could be missed.
        // They record in the thread that emits, so no event loop is needed here.
        QSignalSpy finished(&thread, &DebugThread::taskFinished);
        QSignalSpy failed(&thread, &DebugThread::taskFailed);
        thread.start();
        // The counts below are read after the thread has ended, when no further signal can come
        // from it.
        EXPECT_TRUE(thread.wait(30000));
        Outcome outcome;
        outcome.finished = finished.count() == 1;
        if (failed.count() == 1)
            outcome.failure = failed.at(0).at(0).toString();
        // A request must end with one signal, either finished or failed, and not with both or
        // none.
        EXPECT_EQ(1, finished.count() + failed.count());
        return outcome;
    }

    // Opening a file that does not exist throws, so a project file that was not written fails the
    // test.
    std::string buildFile(const std::string& name) const
    {
        Poco::FileInputStream in(_configuration.getBuildDirPath() + "/" + name);
        std::string text;
        Poco::StreamCopier::copyToString(in, text);
        return text;
    }

    // The IDE is started, not waited for: its record is whole once it has ended.
    static bool waitForCalls(const std::string& tool, std::size_t count)
    {
        // The count alone is not enough: the call record may exist while the IDE is still running.
        return QTest::qWaitFor(
            [&] { return readStandInCalls(tool).size() >= count && !DebugThread::isIdeRunning(); },
            10000);
    }

    std::string sdk() const { return _kit.getSdkDir(); }
    std::string toolchain() const { return _kit.getHome() + "toolchain/linaro/"; }

    // The configuration keeps a pointer to the environment, so the environment must be declared
    // first: members are made in this order and destroyed in the reverse one. It is made before
    // the body of a test runs and does not see SDK properties written there.
    std::unique_ptr<BuildEnvironment> _env = makeEnvironment();
    BuildConfiguration _configuration{_env.get()};
    BuildDebugger _debugger;
    TemporaryFolder _tools;
    std::string _eclipse;
};

TEST_F(DebugThreadTest, XmlEscapeTurnsMarkupIntoEntities)
{
    // The apostrophe, tab and line ends stay as they are; the values are put in double quotes, so
    // the apostrophe needs no entity.
    EXPECT_EQ("a&quot;b&amp;c&lt;d&gt;e'f\t\r\n", DebugThread::xmlEscape("a\"b&c<d>e'f\t\r\n"));
    // Escaping again escapes the ampersand of the first entity: "&" becomes "&amp;" and then
    // "&amp;amp;". The nested texts of the launch file rely on this, with one round for each
    // level.
    EXPECT_EQ("&amp;amp;", DebugThread::xmlEscape(DebugThread::xmlEscape("&")));
    // XML 1.0 does not allow control characters other than tab and the line ends, not even as
    // entities, so they are refused instead of escaped.
    for (const char* text : {"\x01", "a\x1f"})
        EXPECT_EQ("Invalid character token.", TestSupport::failureOf<Poco::XML::XMLException>(
                                                  [&] { DebugThread::xmlEscape(text); }));
}

TEST_F(DebugThreadTest, ProjectFilesListTheIncludeFolders)
{
    writeIdeTemplates();
    StandInTool().write(_eclipse);
    const std::string designers = _tools.path() + "designers/";
    selectDesigner("C1", designers + "inc", designers + "src");
    // A selected designer without folders must not add an empty entry to the list.
    selectDesigner("C2", "", "");

    ASSERT_TRUE(runRequest().finished);
    // The whole option is expected as one block, placed straight after the opening line of the
    // compiler tool.
    const std::string option =
        "<option id=\"xgd.gnuarmeclipse.managedbuild.cross.option.c.compiler.include.paths."
        "1347645178\" "
        "superClass=\"xgd.gnuarmeclipse.managedbuild.cross.option.c.compiler.include.paths\" "
        "valueType=\"includePath\">\n";
    std::string values;
    // The order is checked as well: the toolchain's folders, the SDK's, then the designer's
    // include folder and its source folder. The folder of version 4.7.3 is used while the kit's
    // toolchain has no compiler that could be asked; the next test covers the other case.
    for (const std::string& folder :
         {toolchain() + "arm-none-eabi/include",
          toolchain() + "lib/gcc/arm-none-eabi/4.7.3/include", sdk() + "sources",
          sdk() + "sources/cmsis", designers + "inc", designers + "src"})
        values += "<listOptionValue builtIn=\"false\" value=\"&quot;" + folder + "&quot;\"/>\n";
    EXPECT_EQ("<cproject name=\"fw\">\n" + toolLine() + "\n" + option + values +
                  "</option>\n\n</tool>\n</cproject>\n",
              buildFile(".cproject"));
    EXPECT_EQ("<projectDescription>fw</projectDescription>", buildFile(".project"));
    EXPECT_EQ("<language/>\n", buildFile(".settings/language.settings.xml"));
    // The placeholder stands for the bin folder of the toolchain, without a slash at its end.
    EXPECT_EQ("toolchain.path=" + toolchain() + "bin\n",
              buildFile(".settings/xgd.gnuarmeclipse.managedbuild.cross.prefs"));
    // The output folder exists after the request, although no build was run.
    EXPECT_TRUE(Poco::File(_configuration.getBinaryDirPath()).isDirectory());
}

TEST_F(DebugThreadTest, CompilerTellsItsOwnIncludeFolder)
{
    // Needs a real compiler on the machine, linked into the kit's toolchain; without one the test
    // is skipped and not failed.
    if (!_kit.linkToolchain({"arm-none-eabi-gcc"}))
        GTEST_SKIP() << "no arm-none-eabi-gcc";
    QProcess gcc;
    // Asks the same compiler directly, so the expected folder does not depend on the version that
    // is installed.
    gcc.start("arm-none-eabi-gcc", {"-print-file-name=include"});
    ASSERT_TRUE(gcc.waitForFinished());
    // The compiler ends its answer with a line break, which is not part of the path.
    const std::string own = QString(gcc.readAllStandardOutput()).trimmed().toStdString();
    writeIdeTemplates();
    StandInTool().write(_eclipse);

    ASSERT_TRUE(runRequest().finished);
    const std::string project = buildFile(".cproject");
    EXPECT_NE(std::string::npos, project.find("value=\"&quot;" + own + "&quot;\"")) << project;
    // The folder the compiler names replaces the fixed one and is not merely added beside it.
    EXPECT_EQ(std::string::npos, project.find("4.7.3"));
}

TEST_F(DebugThreadTest, LaunchFileNestsEachFolderAsADirectoryMemento)
{
    writeIdeTemplates();
    StandInTool().write(_eclipse);
    // Markup in a folder name survives all three levels.
    const std::string odd = _tools.path() + "R&D <x>";
    selectDesigner("C1", odd, "");

    ASSERT_TRUE(runRequest().finished);
    const std::string launch = buildFile("Kestrel-fw.launch");
    // The launch file's attributes by key. Reading them with an XML reader already undoes the
    // outermost escaping.
    std::map<QString, QString> attributes;
    QXmlStreamReader file(QString::fromStdString(launch));
    while (!file.atEnd())
        if (file.readNext() == QXmlStreamReader::StartElement &&
            file.name() == QLatin1String("stringAttribute"))
            attributes[file.attributes().value("key").toString()] =
                file.attributes().value("value").toString();
    // The reader also stops at malformed XML, so without this check a file read halfway would pass
    // for a whole one.
    ASSERT_FALSE(file.hasError()) << file.errorString().toStdString();

    // The source containers, then each container's directory entry.
    QStringList paths;
    QXmlStreamReader containers(attributes["src"]);
    while (!containers.atEnd())
        if (containers.readNext() == QXmlStreamReader::StartElement &&
            containers.name() == QLatin1String("container"))
        {
            EXPECT_EQ("org.eclipse.cdt.debug.core.containerType.compilationDirectory",
                      containers.attributes().value("typeId"));
            // The memento is a document of its own, and parsing it undoes the last level of
            // escaping.
            QXmlStreamReader entry(containers.attributes().value("memento").toString());
            ASSERT_TRUE(entry.readNextStartElement());
            EXPECT_EQ("directory", entry.name());
            EXPECT_EQ("true", entry.attributes().value("nest"));
            paths.append(entry.attributes().value("path").toString());
        }
    ASSERT_FALSE(containers.hasError()) << containers.errorString().toStdString();
    // The same folders in the same order as in the project file. The designer has no source folder
    // here, so its include folder is the last.
    const QStringList expected = {
        QString::fromStdString(toolchain() + "arm-none-eabi/include"),
        QString::fromStdString(toolchain() + "lib/gcc/arm-none-eabi/4.7.3/include"),
        QString::fromStdString(sdk() + "sources"), QString::fromStdString(sdk() + "sources/cmsis"),
        QString::fromStdString(odd)};
    EXPECT_EQ(expected, paths);
    EXPECT_EQ("/opt/jlink/JLinkGDBServerCLExe", attributes["gdb"]);
    EXPECT_EQ(QString::fromStdString(sdk()), attributes["sdk"]);
    EXPECT_EQ(QString::fromStdString(toolchain() + "bin"), attributes["toolchain"]);
    EXPECT_EQ("fw/fw.elf", attributes["program"]);
}

TEST_F(DebugThreadTest, OtherDevicesGetNoProjectFiles)
{
    // The properties and the device's name must be changed before the environment is made, as it
    // takes its settings from them.
    _kit.writeSdkProperties("", "hbx100");
    _generator.setDeviceName("hbx100");
    auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    StandInTool().write(_eclipse);
    DebugThread thread(&configuration, &_debugger);
    QSignalSpy finished(&thread, &DebugThread::taskFinished);
    QSignalSpy failed(&thread, &DebugThread::taskFailed);
    thread.start();
    ASSERT_TRUE(thread.wait(30000));
    // value(0) gives an empty entry when nothing failed, so the message can be built in both
    // cases, where at(0) would not be allowed.
    EXPECT_EQ(1, finished.count()) << failed.value(0).value(0).toString().toStdString();
    EXPECT_FALSE(Poco::File(configuration.getBuildDirPath() + "/.cproject").exists());
    // The IDE starts all the same.
    EXPECT_TRUE(waitForCalls(_eclipse, 2));
}

TEST_F(DebugThreadTest, EclipseImportsTheProjectThenStarts)
{
    writeIdeTemplates();
    StandInTool().write(_eclipse);
    ASSERT_TRUE(runRequest().finished);
    ASSERT_TRUE(waitForCalls(_eclipse, 2));
    // The workspace is the SDK's own build folder, not the build folder of the project that is
    // imported.
    const std::string workspace = sdk() + "build";
    const std::vector<StandInCall> calls = readStandInCalls(_eclipse);
    ASSERT_EQ(2u, calls.size());
    // The first call is the import, which runs without a window and names the project's folder.
    // The second opens the same workspace, where the project is then found.
    EXPECT_EQ((std::vector<std::string>{
                  "-nosplash", "-application", "org.eclipse.cdt.managedbuilder.core.headlessbuild",
                  "-data", workspace, "-importAll", _configuration.getBuildDirPath()}),
              calls[0].arguments);
    EXPECT_EQ((std::vector<std::string>{"-data", workspace}), calls[1].arguments);
    for (const StandInCall& call : calls)
        EXPECT_EQ(sdk(), call.workingDir + "/");
}

// Both an import that returns an error and one that does not return end with the same reason, and
// the IDE is not started in either case.
TEST_F(DebugThreadTest, FailedOrHungImportStartsNoEclipse)
{
    writeIdeTemplates();
    StandInTool failing;
    failing.exitCode = 1;
    StandInTool hanging;
    hanging.end = StandInTool::End::Sleep;
    for (const StandInTool* tool : {&failing, &hanging})
    {
        // The record of the round before would otherwise be counted in this one.
        if (Poco::File(_eclipse + ".calls").exists())
            Poco::File(_eclipse + ".calls").remove();
        tool->write(_eclipse);
        QElapsedTimer clock;
        clock.start();
        // The hanging tool is stopped after 300 ms; the failing one ends by itself before that.
        EXPECT_EQ("Runtime exception: Cannot import Eclipse project", runRequest(300).failure);
        EXPECT_LT(clock.elapsed(), 20000);
        // The one call is the import.
        EXPECT_EQ(1u, readStandInCalls(_eclipse).size());
    }
}

TEST_F(DebugThreadTest, SdkCommandsConfigureAndStartTheIde)
{
    const std::string configure = _tools.path() + "sdk/ide-cfg";
    const std::string start = _tools.path() + "sdk/ide-run";
    StandInTool configureTool;
    // Any exit code but 0 counts as a failure; 3 is chosen so that it can be recognized in the
    // log.
    configureTool.exitCode = 3;
    configureTool.write(configure);
    StandInTool().write(start);
    // Kept apart because the second half of the test writes the same start command without the
    // configuration command.
    const std::string runKeys = "sdk.command.ide-run.path = " + start +
                                "\nsdk.command.ide-run.arg.1 = ${_PROJECT_NAME_}\n"
                                "sdk.command.ide-run.arg.2 = ${_SETTINGS_JLINK_PATH_}\n";
    _kit.writeSdkProperties("sdk.command.ide-cfg.path = " + configure +
                                "\nsdk.command.ide-cfg.arg.1 = ${_PROJECT_OUTPUT_DIR_}\n"
                                "sdk.command.ide-cfg.arg.2 = x\n" +
                                runKeys,
                            "hbx100");
    // The device is no KX51xx here, so no templates are needed.
    _generator.setDeviceName("hbx100");
    {
        auto environment = makeEnvironment();
        BuildConfiguration configuration(environment.get());
        configuration.setFirmwareName("fw");
        // The capture has to be there before the thread starts, as the message is logged while it
        // runs.
        WeftTest::LogCapture log;
        DebugThread thread(&configuration, &_debugger);
        QSignalSpy failed(&thread, &DebugThread::taskFailed);
        thread.start();
        ASSERT_TRUE(thread.wait(30000));
        ASSERT_EQ(1, failed.count());
        EXPECT_EQ("Runtime exception: Error while configuring IDE.", failed.at(0).at(0).toString());
        const std::vector<std::string> texts = log.texts();
        // The log has the full command with its placeholders filled and the exit code, while the
        // signal carries a general reason for the user.
        const std::string expected = "Fail to configure external IDE. Command: " + configure + " " +
                                     configuration.getBinaryDirPath() + " x exited with value: 3";
        EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(), expected));
        EXPECT_EQ(1u, readStandInCalls(configure).size());
        // The start command must not run when the configuration failed.
        EXPECT_TRUE(readStandInCalls(start).empty());
    }
    // Without the configuration command only the start runs.
    _kit.writeSdkProperties(runKeys, "hbx100");
    // A new environment is needed to take in the properties just rewritten.
    auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.setFirmwareName("fw");
    DebugThread thread(&configuration, &_debugger);
    QSignalSpy finished(&thread, &DebugThread::taskFinished);
    thread.start();
    ASSERT_TRUE(thread.wait(30000));
    EXPECT_EQ(1, finished.count());
    // Still the one call from the first half, since the record is kept between requests.
    EXPECT_EQ(1u, readStandInCalls(configure).size());
    ASSERT_TRUE(waitForCalls(start, 1));
    const std::vector<StandInCall> calls = readStandInCalls(start);
    ASSERT_EQ(1u, calls.size());
    EXPECT_EQ((std::vector<std::string>{"fw", "/opt/jlink"}), calls[0].arguments);

    // A name the SDK's command could hand to make or a shell: nothing starts.
    configuration.setFirmwareName("fw$(shell touch marker)");
    // The same configuration, accepted a moment ago, is refused for its new name alone.
    DebugThread refused(&configuration, &_debugger);
    QSignalSpy failed(&refused, &DebugThread::taskFailed);
    refused.start();
    ASSERT_TRUE(refused.wait(30000));
    ASSERT_EQ(1, failed.count());
    EXPECT_EQ("Invalid argument: Firmware name 'fw$(shell touch marker)' holds '$': not allowed in "
              "a firmware build",
              failed.at(0).at(0).toString());
    // The count is still that of the accepted request.
    EXPECT_EQ(1u, readStandInCalls(start).size());
}

TEST_F(DebugThreadTest, AHungIdeConfigurationIsStoppedAtTheLimit)
{
    const std::string configure = _tools.path() + "sdk/ide-cfg";
    const std::string start = _tools.path() + "sdk/ide-run";
    StandInTool hanging;
    hanging.end = StandInTool::End::Sleep;
    hanging.write(configure);
    StandInTool().write(start);
    _kit.writeSdkProperties("sdk.command.ide-cfg.path = " + configure +
                                "\nsdk.command.ide-run.path = " + start + "\n",
                            "hbx100");
    _generator.setDeviceName("hbx100");
    auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    configuration.setFirmwareName("fw");
    WeftTest::LogCapture log;
    // The limit that ends a hanging import also applies to the configuration command; here it is
    // 300 ms.
    DebugThread thread(&configuration, &_debugger, nullptr, 300);
    QSignalSpy failed(&thread, &DebugThread::taskFailed);
    QElapsedTimer clock;
    clock.start();
    thread.start();
    ASSERT_TRUE(thread.wait(30000));
    EXPECT_LT(clock.elapsed(), 20000);
    ASSERT_EQ(1, failed.count());
    // The reason is the same as for a bad exit code; the log tells the two apart.
    EXPECT_EQ("Runtime exception: Error while configuring IDE.", failed.at(0).at(0).toString());
    const std::vector<std::string> texts = log.texts();
    EXPECT_NE(texts.end(), std::find(texts.begin(), texts.end(),
                                     "Fail to configure external IDE. Command: " + configure +
                                         " did not end within 300 ms: stopped"));
    EXPECT_TRUE(readStandInCalls(start).empty());
}

TEST_F(DebugThreadTest, OneIdeAtATime)
{
    const std::string start = _tools.path() + "sdk/ide-run";
    StandInTool ide;
    ide.end = StandInTool::End::Sleep;
    // Long enough for the second request to come while the first IDE still runs, and short enough
    // to wait for its end.
    ide.sleepSeconds = 1;
    ide.write(start);
    _kit.writeSdkProperties("sdk.command.ide-run.path = " + start + "\n", "hbx100");
    _generator.setDeviceName("hbx100");
    auto environment = makeEnvironment();
    BuildConfiguration configuration(environment.get());
    // Makes a new thread for each request and gives the failure's reason, or an empty text. The
    // thread is gone when this returns, but the IDE it started goes on.
    const auto request = [&]
    {
        DebugThread thread(&configuration, &_debugger);
        QSignalSpy failed(&thread, &DebugThread::taskFailed);
        thread.start();
        EXPECT_TRUE(thread.wait(30000));
        return failed.isEmpty() ? QString() : failed.at(0).at(0).toString();
    };
    EXPECT_EQ("", request());
    EXPECT_EQ("Runtime exception: External IDE is already running.", request());
    EXPECT_TRUE(waitForCalls(start, 1));
    // The refused request has started nothing.
    EXPECT_EQ(1u, readStandInCalls(start).size());
    // Once it has ended, the next request starts another.
    QString outcome;
    // The clock is not yet valid in the first pass, so at least one request is made; after that
    // the loop gives up at 15 seconds.
    for (QElapsedTimer clock; !clock.isValid() || clock.elapsed() < 15000;)
    {
        if (!clock.isValid())
            clock.start();
        outcome = request();
        if (outcome.isEmpty())
            break;
        // Waits while still handling events, then asks again in case the IDE was not yet seen to
        // have ended.
        QTest::qWait(100);
    }
    EXPECT_EQ("", outcome);
    // The record holds the first start as well, so two calls mean that one more IDE was started.
    EXPECT_TRUE(waitForCalls(start, 2));
}

} // namespace Testing
} // namespace Bench

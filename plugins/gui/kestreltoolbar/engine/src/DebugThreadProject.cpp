// The IDE project of a KX51xx build, written from the SDK's templates.
#include "Bench/DebugThread.h"

#include "TextFiles.h"

#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <Poco/String.h>
#include <Poco/XML/XMLException.h>

#include <QFileInfo>
#include <QProcess>

namespace Bench
{

namespace
{

const char* const sCompilerToolLine =
    "<tool id=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler.1784730686\" "
    "name=\"Cross ARM C Compiler\" "
    "superClass=\"xgd.gnuarmeclipse.managedbuild.cross.tool.c.compiler\">";
const char* const sIncludePathsOption =
    "<option id=\"xgd.gnuarmeclipse.managedbuild.cross.option.c.compiler.include.paths."
    "1347645178\" "
    "superClass=\"xgd.gnuarmeclipse.managedbuild.cross.option.c.compiler.include.paths\" "
    "valueType=\"includePath\">";
const char* const sDirectoryEntry = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>"
                                    "<directory nest=\"true\" path=\"@PATH@\"/>";
const char* const sCompilationDirectoryType =
    "org.eclipse.cdt.debug.core.containerType.compilationDirectory";
const int sCompilerQueryTimeoutMs = 10000;

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    Poco::replaceInPlace(text, from, to);
    return text;
}

// Absolute, without a closing separator, as the IDE lists its folders.
std::string absoluteFolder(const std::string& path)
{
    Poco::Path folder = Poco::Path::forDirectory(path);
    folder.makeAbsolute();
    std::string text = folder.toString();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    return text;
}

} // namespace

std::string DebugThread::xmlEscape(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        switch (c)
        {
        case '"':
            escaped += "&quot;";
            break;
        case '&':
            escaped += "&amp;";
            break;
        case '<':
            escaped += "&lt;";
            break;
        case '>':
            escaped += "&gt;";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t' && c != '\r' && c != '\n')
                throw Poco::XML::XMLException("Invalid character token.");
            escaped += c;
        }
    }
    return escaped;
}

std::string DebugThread::findCompilerIncludeDir() const
{
    // The compiler knows its own folder; the fixed one is the SDK's old toolchain.
    const QString gcc = QString::fromStdString(_compilerPath + "bin/arm-none-eabi-gcc");
    if (QFileInfo(gcc).isExecutable())
    {
        QProcess process;
        process.start(gcc, {"-print-file-name=include"}, QIODevice::ReadOnly);
        if (process.waitForFinished(sCompilerQueryTimeoutMs) &&
            process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0)
        {
            const QString folder =
                QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
            if (QFileInfo(folder).isAbsolute() && QFileInfo(folder).isDir())
                return folder.toStdString();
        }
        else
            process.kill();
    }
    return _compilerPath + "lib/gcc/arm-none-eabi/4.7.3/include";
}

void DebugThread::generateIdeProject()
{
    // No folder separator to convert on this system.
    const std::string toolchainBin = _compilerPath + "bin";
    std::vector<std::string> includeDirs;
    for (const std::string& folder :
         {_compilerPath + "arm-none-eabi/include", findCompilerIncludeDir(), _sdkPath + "sources",
          _sdkPath + "sources/cmsis"})
        includeDirs.push_back(absoluteFolder(folder));
    for (const std::string& folder : _designerIncludeDirs)
        includeDirs.push_back(absoluteFolder(folder));

    // The include paths follow the compiler tool's opening tag. A folder is
    // attribute text, so it is escaped like one.
    std::string fragment = std::string(sCompilerToolLine) + "\n" + sIncludePathsOption + "\n";
    for (const std::string& folder : includeDirs)
        fragment += "<listOptionValue builtIn=\"false\" value=\"&quot;" + xmlEscape(folder) +
                    "&quot;\"/>\n";
    fragment += "</option>\n";
    std::string project = TextFiles::read(_sdkPath + "config/.cproject.in");
    Poco::replaceInPlace(project, std::string(sCompilerToolLine), fragment);
    Poco::replaceInPlace(project, std::string("@PROJECT_NAME@"), _firmwareName);
    TextFiles::write(_buildFolder + ".cproject", project);

    TextFiles::write(_buildFolder + ".project",
                     replaced(TextFiles::read(_sdkPath + "config/.project.in"), "@PROJECT_NAME@",
                              _firmwareName));

    const std::string settings = _buildFolder + ".settings/";
    Poco::File(settings).createDirectories();
    // Copied as text: a file copy would wait for the disk.
    TextFiles::write(settings + "language.settings.xml",
                     TextFiles::read(_sdkPath + "config/.settings/language.settings.xml"));
    // A properties file: its backslashes are escapes.
    TextFiles::write(
        settings + "xgd.gnuarmeclipse.managedbuild.cross.prefs",
        replaced(TextFiles::read(_sdkPath +
                                 "config/.settings/xgd.gnuarmeclipse.managedbuild.cross.prefs.in"),
                 "@TOOLCHAIN_PATH@", replaced(toolchainBin, "\\", "\\\\")));

    // Each folder is a directory entry inside a container memento inside
    // the launch file's source-container memento: three levels of XML, so
    // the folder itself is escaped three times.
    const std::string container = xmlEscape("<container memento=\"" + xmlEscape(sDirectoryEntry) +
                                            "\" typeId=\"" + sCompilationDirectoryType + "\"/>");
    const std::string endOfContainers = xmlEscape("</sourceContainers>");
    std::string containers;
    for (const std::string& folder : includeDirs)
        containers += replaced(container, "@PATH@", xmlEscape(xmlEscape(xmlEscape(folder))));
    containers += endOfContainers;
    std::string launch = TextFiles::read(_sdkPath + "config/Kestrel.launch.in");
    Poco::replaceInPlace(launch, std::string("@PROJECT_NAME@"), _firmwareName);
    Poco::replaceInPlace(launch, std::string("@TOOLCHAIN_PATH@"), toolchainBin);
    Poco::replaceInPlace(launch, std::string("@SDK_PATH@"), _sdkPath);
    Poco::replaceInPlace(launch, std::string("@OUTPUTNAME@"), _firmwareName);
    Poco::replaceInPlace(launch, endOfContainers, containers);
    Poco::replaceInPlace(launch, std::string("@JLINK_PATH@"), _jlinkLocation);
    TextFiles::write(_buildFolder + "Kestrel-" + _firmwareName + ".launch", launch);
}

} // namespace Bench

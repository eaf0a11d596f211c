#include "Bench/ConsoleTool.h"

#include "Bench/PluginLocations.h"

#include <Poco/Exception.h>
#include <Poco/Logger.h>
#include <Poco/Path.h>
#include <Poco/Util/HelpFormatter.h>
#include <QCoreApplication>
#include <QRegularExpression>

#include <iostream>

namespace Bench
{
namespace ConsoleTool
{

QStringList splitPluginDirs(const std::string& value)
{
    QString text = QString::fromStdString(value);
    text.remove('"');
    return text.split(QRegularExpression("[;:]"), Qt::SkipEmptyParts);
}

QString absolutePath(const QString& path)
{
    // Poco resolves ".." while it parses, which QFileInfo leaves in place.
    return QString::fromStdString(Poco::Path(path.toStdString()).makeAbsolute().toString());
}

QStringList absolutePaths(const QStringList& paths)
{
    QStringList result;
    for (const QString& path : paths)
        result.append(absolutePath(path));
    return result;
}

void printHelp(const Poco::Util::OptionSet& options, const std::string& command,
               const std::string& usage, const std::string& header, const std::string& footer)
{
    Poco::Util::HelpFormatter help(options);
    help.setCommand(command);
    help.setUsage(usage);
    help.setHeader(header);
    help.setFooter(footer);
    help.setAutoIndent();
    help.format(std::cout);
}

void setProcessIdentity()
{
    QCoreApplication::setOrganizationName("Veltrion");
    QCoreApplication::setOrganizationDomain("veltrion.example");
}

void synchronizePlugins(Project& project, const QStringList& directories, Poco::Logger& logger)
{
    try
    {
        ElementHelpers::synchronizePlugins(project, directories);
    }
    catch (const Poco::Exception& e)
    {
        logger.warning(e.displayText());
    }
}

} // namespace ConsoleTool
} // namespace Bench

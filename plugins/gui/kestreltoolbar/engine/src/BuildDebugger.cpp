/*
 * Keeps the folders of two external debugging tools in the application's QSettings and tells
 * whether each folder holds the program expected there. The setters store a folder unchecked; the
 * has methods read the stored folder anew on each call and pass it to the matching check, so a
 * changed setting counts at once.
 */
#include "Bench/BuildDebugger.h"

#include <QFileInfo>
#include <QSettings>
#include <QString>

namespace Bench
{

namespace
{

const char* const sEclipseKey = "KestrelToolbar/Eclipse";
const char* const sJlinkKey = "KestrelToolbar/Jlink";

std::string readSetting(const char* key)
{
    // A key that was not stored gives an empty string, which holdsProgram takes as no program.
    return QSettings().value(key, QString()).toString().toStdString();
}

void writeSetting(const char* key, const std::string& value)
{
    QSettings().setValue(key, QString::fromStdString(value));
}

// Looks only for an entry of that name, not whether it can be run.
bool holdsProgram(const std::string& directory, const char* program)
{
    // "" + "/program" would name the root folder.
    return !directory.empty() &&
           QFileInfo::exists(QString::fromStdString(directory + "/" + program));
}

} // namespace

const char* const BuildDebugger::EclipseProgram = "eclipse";
const char* const BuildDebugger::JLinkProgram = "JLinkGDBServerCLExe";

std::string BuildDebugger::getEclipseLocation() const
{
    return readSetting(sEclipseKey);
}

void BuildDebugger::setEclipseLocation(const std::string& directory)
{
    writeSetting(sEclipseKey, directory);
}

std::string BuildDebugger::getJlinkLocation() const
{
    return readSetting(sJlinkKey);
}

void BuildDebugger::setJlinkLocation(const std::string& directory)
{
    writeSetting(sJlinkKey, directory);
}

// Joins the parts without a check: with no folder stored the result is "/eclipse", so hasEclipse
// has to be asked first.
std::string BuildDebugger::getEclipseApplicationPath() const
{
    return getEclipseLocation() + "/" + EclipseProgram;
}

bool BuildDebugger::checkEclipseLocation(const std::string& directory) const
{
    return holdsProgram(directory, EclipseProgram);
}

bool BuildDebugger::checkJLinkLocation(const std::string& directory) const
{
    return holdsProgram(directory, JLinkProgram);
}

bool BuildDebugger::hasEclipse() const
{
    return checkEclipseLocation(getEclipseLocation());
}

bool BuildDebugger::hasJLink() const
{
    return checkJLinkLocation(getJlinkLocation());
}

} // namespace Bench
